#!/bin/sh
# The main job, scripts/demo.sh, without a desktop and on a virtual X
# server, answering pixtak and the DOS programs in DOSBox from the keyboard.
# It builds in the host and DOS trees itself, so it runs after the steps
# that use those trees.
# needs: host dos
# after: ctest-host
# cores: 1
set -e
cd "$(dirname "$0")/../.."
sh tests/demo/demo_test.sh
