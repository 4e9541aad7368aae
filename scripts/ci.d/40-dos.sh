#!/bin/sh
# Builds the real-mode DOS executables and runs them in DOSBox (headless):
# the runtime check, DATCONV against the Linux datconv on the same files,
# NESTBACK across directories and drives, ICONLIB against the Linux
# iconlib on the same libraries, the PNG decoder against its host
# build. Closes with "N passed, N failed".
set -e
cd "$(dirname "$0")/../.."
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S platform/dos -B build-dos
cmake --build build-dos -j "$jobs"

# The Linux programs that DATCONV.EXE, ICONLIB.EXE and PNGDEC.EXE are
# compared with.
cmake -S . -B build-dos-host -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-dos-host -j "$jobs" --target datconv iconlib png_decode_host

python3 tests/dos/run_dos_tests.py --exe-dir build-dos \
  --host-datconv build-dos-host/datconv/datconv \
  --host-png-decode build-dos-host/tests/dos/png_decode_host \
  --host-iconlib build-dos-host/iconlib/iconlib
