#!/bin/sh
# Fuzzes every target side by side (scripts/fuzz.sh share), each until its
# workers have spent 120 s of processor time (MENVOX_FUZZ_SECONDS), 10 in
# the quick run; a crash, sanitizer report, broken check or hang fails the
# step. On fewer than its 8 cores it runs at a lower priority beside the
# other steps and takes the processor time they leave, which its budget in
# processor seconds allows.
# needs: fuzz
# cores: 8
# nice: 10
# quick: yes
set -e
cores=${MENVOX_CORES:-$(nproc 2>/dev/null || echo 2)}
if [ -n "${MENVOX_QUICK:-}" ]; then
  # Ten seconds of each target, all at once.
  count=$(grep -c '^fuzz ' "$(dirname "$0")/../fuzz.sh")
  workers=$((cores / count))
  [ "$workers" -ge 1 ] || workers=1
  default=$((10 * workers))
else
  default=120
fi
sh "$(dirname "$0")/../fuzz.sh" share "$cores" "${MENVOX_FUZZ_SECONDS:-$default}"
