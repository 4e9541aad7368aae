#!/bin/sh
# The flat-mode entry of the DOS runtime on Bochs, which enforces segment
# limits in real mode (DOSBox does not): a boot floppy with the entry must
# reach memory beyond 64 KB and above 1 MB, the same without it must fault.
# needs: dos
# cores: 1
set -e
cd "$(dirname "$0")/../.."
[ -n "${MENVOX_TREES_BUILT:-}" ] || sh scripts/tree.sh dos FLATPROB_image NOFLAT_image
python3 tests/dos/flat/run_flat_probe.py --images build-dos
