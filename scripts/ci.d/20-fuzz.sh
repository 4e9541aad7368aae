#!/bin/sh
# Fuzzes every target for a minute (scripts/fuzz.sh); a crash, sanitizer
# report, broken check or hang fails the step.
set -e
workers=$(nproc 2>/dev/null || echo 2)
[ "$workers" -gt 4 ] && workers=4
sh "$(dirname "$0")/../fuzz.sh" "${MENVOX_FUZZ_SECONDS:-60}" "$workers"
