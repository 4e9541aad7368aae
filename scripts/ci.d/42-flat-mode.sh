#!/bin/sh
# The flat-mode entry of the DOS runtime on Bochs, which enforces segment
# limits in real mode (DOSBox does not): a boot floppy with the entry must
# reach memory beyond 64 KB and above 1 MB, the same without it must fault.
set -e
cd "$(dirname "$0")/../.."
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S platform/dos -B build-dos
cmake --build build-dos -j "$jobs" --target FLATPROB_image NOFLAT_image
python3 tests/dos/flat/run_flat_probe.py --images build-dos
