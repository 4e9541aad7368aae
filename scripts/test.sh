#!/bin/sh
# Builds the tools and runs every test: the normal build, the build under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the further suites
# in scripts/ci.d (DOS builds, fuzzing), each a script of its own.
set -e
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DMENVOX_SANITIZE=ON
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

for step in scripts/ci.d/*.sh; do
  [ -e "$step" ] || continue
  echo "== $step"
  sh "$step"
done
