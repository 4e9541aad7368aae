#!/bin/sh
# Builds the tools and runs every test (scripts/run_steps.py): the normal
# build, the build under AddressSanitizer and UndefinedBehaviorSanitizer,
# the fuzz targets and the DOS build, each built once, then their tests and
# the further suites in scripts/ci.d (DOS builds in DOSBox and Bochs,
# fuzzing, the package, the demo), side by side as far as the cores allow.
#
#   sh scripts/test.sh          everything
#   sh scripts/test.sh quick    the normal tree and its tests, the DOS tree
#                               and its checks without DOSBox, pixtak in
#                               DOSBox on svga_s3, 10 s of each fuzz target
set -e
cd "$(dirname "$0")/.."
exec python3 scripts/run_steps.py "$@"
