#!/bin/sh
# Builds the real-mode DOS executables and runs them in DOSBox (headless):
# the runtime check, DATCONV against the Linux datconv on the same files,
# NESTBACK across directories and drives, ICONLIB against the Linux
# iconlib on the same libraries, the PNG decoder against its host
# build. Closes with "N passed, N failed". The quick run checks only the
# executables themselves, without DOSBox.
# needs: host dos
# cores: 1
# quick: yes
set -e
cd "$(dirname "$0")/../.."
host=${MENVOX_HOST_BUILD:-build}

# Within scripts/test.sh the trees are built; alone, the step builds them.
if [ -z "${MENVOX_TREES_BUILT:-}" ]; then
  sh scripts/tree.sh dos
  # The Linux programs that DATCONV.EXE, ICONLIB.EXE and PNGDEC.EXE are
  # compared with.
  sh scripts/tree.sh host datconv iconlib png_decode_host
fi

only=
[ -n "${MENVOX_QUICK:-}" ] && only=--build-only
python3 tests/dos/run_dos_tests.py --exe-dir build-dos \
  --host-datconv "$host/datconv/datconv" \
  --host-png-decode "$host/tests/dos/png_decode_host" \
  --host-iconlib "$host/iconlib/iconlib" $only
