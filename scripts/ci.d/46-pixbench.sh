#!/bin/sh
# The benchmark's time per image of PIXBENCH.EXE in DOSBox at cycles=fixed
# 12000 (a figure, not a test; it fails only when a run fails).
# needs: dos
# cores: 1
set -e
cd "$(dirname "$0")/../.."
[ -n "${MENVOX_TREES_BUILT:-}" ] || sh scripts/tree.sh dos
python3 tests/dos/svga_kit/pixbench.py --exe build-dos/PIXBENCH.EXE
