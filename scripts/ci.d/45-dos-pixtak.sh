#!/bin/sh
# pixtak under DOS: runs PIXTAK.EXE in DOSBox on virtual X screens against
# the Linux build's reference frames (screens, answers, output, exit codes,
# iconlib.xx), every machine type at once, each on an X server of its own;
# the quick run takes svga_s3 alone.
# needs: host dos
# cores: 6
# quick: yes
set -e
cd "$(dirname "$0")/../.."
# The reference comes from the normal host build; MENVOX_HOST_BUILD names
# another one.
host=${MENVOX_HOST_BUILD:-build}
if [ -z "${MENVOX_TREES_BUILT:-}" ]; then
  sh scripts/tree.sh dos
  sh scripts/tree.sh host pixtak_reference
fi
machines=
[ -n "${MENVOX_QUICK:-}" ] && machines="--machine svga_s3"
python3 tests/dos/svga_kit/pixtak_dosbox.py \
  --exe build-dos/PIXTAK.EXE --adapter build-dos/ADAPTER.EXE \
  --reference "$host/tests/e2e/pixtak_reference" --bench build-dos/PIXBENCH.EXE \
  --jobs "${MENVOX_CORES:-$(nproc 2>/dev/null || echo 2)}" $machines
