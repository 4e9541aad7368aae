#!/bin/sh
# iconlib show under DOS: builds ICONLIB.EXE, runs ICONLIB SHOW in DOSBox
# on a virtual X screen, on a VESA and a chipset machine type, against the
# Linux build's reference frames for the same keys; on a plain VGA one line
# and exit code 1.
set -e
cd "$(dirname "$0")/../.."
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S platform/dos -B build-dos-iconlib
cmake --build build-dos-iconlib -j "$jobs" --target ICONLIB.elf

host=${MENVOX_HOST_BUILD:-build}
[ -f "$host/CMakeCache.txt" ] || cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$host" -j "$jobs" --target iconlib_reference

python3 tests/dos/svga_kit/iconlib_dosbox.py --exe build-dos-iconlib/ICONLIB.EXE \
  --reference "$host/tests/e2e/iconlib_reference"
