#!/bin/sh
# iconlib show under DOS: builds ICONLIB.EXE, runs ICONLIB SHOW in DOSBox
# on a virtual X screen, on a VESA and a chipset machine type, against the
# Linux build's reference frames for the same keys; on a plain VGA one line
# and exit code 1.
# needs: host dos
# cores: 2
set -e
cd "$(dirname "$0")/../.."
host=${MENVOX_HOST_BUILD:-build}
if [ -z "${MENVOX_TREES_BUILT:-}" ]; then
  sh scripts/tree.sh dos ICONLIB.elf
  sh scripts/tree.sh host iconlib_reference
fi

python3 tests/dos/svga_kit/iconlib_dosbox.py --exe build-dos/ICONLIB.EXE \
  --reference "$host/tests/e2e/iconlib_reference"
