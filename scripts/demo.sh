#!/bin/sh
# The main job on a bundled sample: builds the tools and converts a copy of
# the version 3 sample pair in out/demo, the way a user converts the shell's
# directory. The original samples stay untouched.
set -e
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target datconv
rm -rf out/demo
mkdir -p out/demo
cp samples/v3/MAIN.XX samples/v3/PROGRAMS.XX out/demo/
cd out/demo
../../build/converter/datconv
echo "Files now in out/demo:"
ls -l
