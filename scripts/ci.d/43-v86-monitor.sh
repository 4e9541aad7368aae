#!/bin/sh
# The virtual-8086 case on Bochs: a monitor of our own runs a real-mode
# payload in virtual-8086 mode, where the far-block copies of the DOS build
# must move data beyond the payload's segment, an offset beyond FFFFh from
# DS must fault into the monitor, and the flat-mode entry must refuse and
# change nothing.
# needs: dos
# cores: 1
# quick: yes
set -e
cd "$(dirname "$0")/../.."
[ -n "${MENVOX_TREES_BUILT:-}" ] || sh scripts/tree.sh dos V86MON_image
python3 tests/dos/v86/run_v86_monitor.py --images build-dos
