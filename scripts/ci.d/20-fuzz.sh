#!/bin/sh
# Fuzzes pixtak's whole import for a short while on a copy of the seed
# corpus; any crash, sanitizer report or broken library fails the step.
set -e
cd "$(dirname "$0")/../.."
jobs=$(nproc 2>/dev/null || echo 2)
seconds=${PIXTAK_FUZZ_SECONDS:-60}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug \
  -DMENVOX_FUZZ=ON -DMENVOX_SANITIZE=ON -DMENVOX_SDL=OFF \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
cmake --build build-fuzz -j "$jobs" --target pixtak_fuzz

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp tests/fuzz/corpus/* "$corpus"/
# The fuzzer works in a directory of its own; a crashing input is kept in
# build-fuzz/ to be replayed with: build-fuzz/tests/fuzz/pixtak_fuzz FILE
./build-fuzz/tests/fuzz/pixtak_fuzz -max_total_time="$seconds" -max_len=8192 \
  -artifact_prefix="$PWD/build-fuzz/" -print_final_stats=1 "$corpus"
