#!/bin/sh
# pixtak under DOS in every memory set-up: PIXTAK.EXE in DOSBox on every
# icon kind with XMS, without it in 632 KB and in 560 KB free, as under a
# virtual-8086 monitor (PIXTAKNF.EXE), in 128 KB, and in 119 KB, where a
# PNG entry's inflate window finds no room and must end on the memory's
# message, against the Linux build's frames, output, exit codes and
# records; the sessions side by side, each job on an X server of its own.
# MENVOX_EXPECT_KNOWN=1 takes the failures the harness lists as known.
# needs: host dos
# cores: 10
set -e
cd "$(dirname "$0")/../.."
host=${MENVOX_HOST_BUILD:-build}
if [ -z "${MENVOX_TREES_BUILT:-}" ]; then
  sh scripts/tree.sh dos
  sh scripts/tree.sh host pixtak_reference
fi
known=
[ "${MENVOX_EXPECT_KNOWN:-0}" = 1 ] && known=--expect-known
python3 tests/dos/svga_kit/pixtak_configs.py --dos-build build-dos \
  --reference "$host/tests/e2e/pixtak_reference" \
  --jobs "${MENVOX_CORES:-$(nproc 2>/dev/null || echo 2)}" $known
