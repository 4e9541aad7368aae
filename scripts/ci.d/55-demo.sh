#!/bin/sh
# The main job, scripts/demo.sh, without a desktop and on a virtual X
# server, answering pixtak and the DOS programs in DOSBox from the keyboard.
set -e
cd "$(dirname "$0")/../.."
sh tests/demo/demo_test.sh
