#!/bin/sh
# pixtak under DOS: builds PIXTAK.EXE and PIXBENCH.EXE, runs PIXTAK.EXE in
# DOSBox on a virtual X screen against the Linux build's reference frames
# (screens, answers, output, exit codes, iconlib.xx), then reports the
# benchmark's time per image at cycles=fixed 12000 (a figure, not a test).
set -e
cd "$(dirname "$0")/../.."
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S platform/dos -B build-dos-pixtak
cmake --build build-dos-pixtak -j "$jobs"

# The reference comes from the normal host build, which scripts/test.sh
# has made; MENVOX_HOST_BUILD names another one.
host=${MENVOX_HOST_BUILD:-build}
[ -f "$host/CMakeCache.txt" ] || cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$host" -j "$jobs" --target pixtak_reference
reference=$host/tests/e2e/pixtak_reference

python3 tests/dos/svga_kit/pixtak_dosbox.py \
  --exe build-dos-pixtak/PIXTAK.EXE --adapter build-dos-pixtak/ADAPTER.EXE \
  --reference "$reference" --bench build-dos-pixtak/PIXBENCH.EXE
python3 tests/dos/svga_kit/pixbench.py --exe build-dos-pixtak/PIXBENCH.EXE
