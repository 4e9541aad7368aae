#!/bin/sh
# Fuzzes every target:
#
#   sh scripts/fuzz.sh SECONDS WORKERS   each target in turn, SECONDS long on
#                                        WORKERS processes (libFuzzer's -fork)
#   sh scripts/fuzz.sh share CORES WORKER_SECONDS
#                                        the targets side by side, CORES
#                                        workers shared out among them, each
#                                        target until its workers have spent
#                                        WORKER_SECONDS of processor time
#   sh scripts/fuzz.sh build             only builds the targets
#   sh scripts/fuzz.sh merge             minimises the seed corpora in
#                                        tests/fuzz/corpus (-merge=1); the
#                                        PNG seeds stay whole, as the DOS
#                                        tests decode every one of them
#
# Runs from any directory. The targets are built optimised with the
# sanitizers and debug information (-O1 -g) in build-fuzz/; each starts from
# a copy of its seed corpus, so the repository's corpus only changes by
# "merge". Any crash, sanitizer report, broken check, timeout or running out
# of memory fails the script; the input is kept in build-fuzz/findings/ and
# replays with: build-fuzz/tests/fuzz/TARGET FILE. Each target ends with a
# line of its figures: executions, executions per second, coverage.
set -e
usage="usage: fuzz.sh SECONDS WORKERS | fuzz.sh share CORES WORKER_SECONDS | fuzz.sh build | fuzz.sh merge"
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
seeds="$root/tests/fuzz"
# A hang fails the run well before the default of 20 minutes.
timeout=${MENVOX_FUZZ_TIMEOUT:-10}

if [ "$1" = merge ] || [ "$1" = build ]; then
  mode=$1
elif [ "$1" = share ]; then
  mode=share
  cores=${2:?$usage}
  worker_seconds=${3:?$usage}
else
  mode=fuzz
  seconds=${1:?$usage}
  workers=${2:?$usage}
fi

jobs=${MENVOX_JOBS:-$(nproc 2>/dev/null || echo 2)}
[ -n "${MENVOX_JOBS:-}" ] || [ "$jobs" -le 6 ] || jobs=6
flags="-O1 -g -fsanitize=fuzzer-no-link"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE= \
  -DMENVOX_FUZZ=ON -DMENVOX_SANITIZE=ON -DMENVOX_SDL=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_targets
[ "$mode" = build ] && exit 0

# Every temporary file of the fuzzers and the tools goes in here: in
# memory where the system offers it, since the tools sync the files they
# write, and on a disk each sync would keep a worker waiting instead of
# fuzzing.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  work=$(mktemp -d -p /dev/shm)
else
  work=$(mktemp -d)
fi
trap 'rm -rf "$work"' EXIT
export TMPDIR="$work"
# A smaller quarantine than the default 256 MB keeps several workers in
# memory; freed blocks are still held long enough to catch late uses.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=32}"
mkdir -p "$build/findings"
merged=""

# fuzz TARGET CORPUS DICTIONARY LONGEST_INPUT (CORPUS within tests/fuzz)
fuzz() {
  target="$build/tests/fuzz/$1"
  corpus="$seeds/$2"
  if [ "$mode" = merge ]; then
    case "$2" in corpus/*) ;; *) return ;; esac
    # A corpus shared by two targets is minimised by the first.
    case " $merged " in *" $2 "*) return ;; esac
    merged="$merged $2"
    mkdir "$work/min"
    "$target" -merge=1 -max_len="$4" "$work/min" "$corpus" >"$work/$1.log" 2>&1 || {
      cat "$work/$1.log"
      exit 1
    }
    rm -f "$corpus"/*
    cp "$work/min"/* "$corpus"/
    rm -rf "$work/min"
    echo "$1: $(ls "$corpus" | wc -l) seeds kept in tests/fuzz/$2"
    return
  fi
  if [ "$mode" = share ]; then
    echo "$1 $2 $3 $4" >>"$work/targets"
    return
  fi
  run_target "$1" "$2" "$3" "$4"
}

# run_target TARGET CORPUS DICTIONARY LONGEST_INPUT, SECONDS long on WORKERS
run_target() {
  target="$build/tests/fuzz/$1"
  corpus="$seeds/$2"
  rm -rf "$work/$1"
  mkdir "$work/$1"
  cp "$corpus"/* "$work/$1"/
  log="$build/findings/$1.log"
  # Findings of earlier runs stay; this run's are the files that are new.
  before=$(ls "$build/findings" | grep -v '\.log$' || true)
  status=0
  if [ "$mode" = share ]; then
    # The workers' processor seconds, not the wall clock, end the run
    # (scripts/fuzz_budget.py), so that a machine busy with other steps
    # still gives every target its worker-seconds; the wall-clock limit
    # only bounds a run that gets no processor at all.
    python3 "$root/scripts/fuzz_budget.py" "$budget" "$log" \
      "$target" -fork="$workers" -max_total_time=$((budget * 20 + 600)) \
      -timeout="$timeout" -print_funcs=0 \
      -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0 -max_len="$4" \
      -dict="$seeds/$3" -artifact_prefix="$build/findings/$1-" "$work/$1" \
      || status=$?
  else
    "$target" -fork="$workers" -max_total_time="$seconds" -timeout="$timeout" \
      -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0 -max_len="$4" \
      -dict="$seeds/$3" -artifact_prefix="$build/findings/$1-" "$work/$1" \
      >"$log" 2>&1 || status=$?
  fi
  after=$(ls "$build/findings" | grep -v '\.log$' || true)
  last=$(grep -E '^#[0-9]+: cov:' "$log" | tail -n 1)
  spent=$(grep '^worker-seconds:' "$log" | tail -n 1)
  echo "$1: $last${spent:+ ($spent)}"
  if [ "$status" -ne 0 ] || [ "$before" != "$after" ] ||
     ! echo "$last" | grep -q 'oom/timeout/crash: 0/0/0'; then
    tail -n 60 "$log"
    echo "$1: FINDING (exit status $status), see $log" >&2
    exit 1
  fi
}

# target                 corpus          dictionary    longest input
fuzz reader_fuzz           corpus/icons    icon.dict     32768
fuzz reader_dos_rooms_fuzz corpus/icons    icon.dict     8192
fuzz pixtak_fuzz           corpus/pixtak   icon.dict     8192
fuzz pixtak_dos_rooms_fuzz corpus/pixtak   icon.dict     8192
fuzz datconv_fuzz          corpus/datconv  datconv.dict  68600
fuzz iconlib_fuzz          corpus/iconlib  iconlib.dict  41200
fuzz png_inflate_fuzz      png_corpus      icon.dict     8192
fuzz png_whole_fuzz        png_corpus      icon.dict     8192
fuzz png_rows_fuzz         png_corpus      icon.dict     8192

[ "$mode" = share ] || exit 0

# Side by side: the cores shared out evenly, a target on a core of its own
# at least; with more targets than cores they run in waves.
count=$(wc -l <"$work/targets")
workers=$((cores / count))
[ "$workers" -ge 1 ] || workers=1
budget=$worker_seconds
at_once=$((cores / workers))
[ "$at_once" -ge 1 ] || at_once=1
echo "fuzzing $count targets, $at_once at once, each on $workers worker(s) until they have spent $budget s of processor time"
running=""
failed=0
share=""
# finish_oldest: waits for the first target still running and shows what
# it printed.
finish_oldest() {
  set -- $running
  oldest_pid=${1%%:*}
  oldest_name=${1#*:}
  shift
  running="$*"
  wait "$oldest_pid" || failed=1
  cat "$work/$oldest_name.out"
}
# The targets of a last wave smaller than the others wait for the wave
# before to end and share out all the cores among them: as the budget is
# the workers' processor seconds, more workers end it sooner, where one
# target alone would leave the other cores idle.
left=$count
while read -r name corpus dictionary longest; do
  set -- $running
  [ "$#" -lt "$at_once" ] || finish_oldest
  if [ "$share" = "" ] && [ "$left" -lt "$at_once" ] && [ "$workers" -eq 1 ]; then
    while [ -n "$(echo $running)" ]; do finish_oldest; done
    share=$((cores / left))
    workers=$share
  fi
  (run_target "$name" "$corpus" "$dictionary" "$longest") >"$work/$name.out" 2>&1 &
  running="$running $!:$name"
  left=$((left - 1))
done <"$work/targets"
while [ -n "$(echo $running)" ]; do finish_oldest; done
exit "$failed"
