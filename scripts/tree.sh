#!/bin/sh
# Configures and builds one of the build trees of scripts/test.sh, whole or
# only the targets named:
#
#   sh scripts/tree.sh host|sanitize|dos|fuzz [TARGET...]
#
# host      build/ (MENVOX_HOST_BUILD names another), RelWithDebInfo, its
#           package taking the DOS programs of build-dos/
# sanitize  build-sanitize/, Debug under AddressSanitizer and
#           UndefinedBehaviorSanitizer
# dos       build-dos/, the real-mode programs (platform/dos)
# fuzz      build-fuzz/, the fuzz targets (scripts/fuzz.sh build)
#
# MENVOX_JOBS sets the parallel jobs (default: nproc).
set -e
cd "$(dirname "$0")/.."
jobs=${MENVOX_JOBS:-$(nproc 2>/dev/null || echo 2)}
kind=${1:?usage: tree.sh host|sanitize|dos|fuzz [TARGET...]}
shift
case $kind in
  host)
    tree=${MENVOX_HOST_BUILD:-build}
    cmake -S . -B "$tree" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DMENVOX_DOS_BUILD_DIR="$PWD/build-dos" ;;
  sanitize)
    tree=build-sanitize
    cmake -S . -B "$tree" -DCMAKE_BUILD_TYPE=Debug -DMENVOX_SANITIZE=ON ;;
  dos)
    tree=build-dos
    cmake -S platform/dos -B "$tree" ;;
  fuzz)
    MENVOX_JOBS=$jobs exec sh scripts/fuzz.sh build ;;
  *)
    echo "tree.sh: no tree $kind (host, sanitize, dos or fuzz)" >&2
    exit 2 ;;
esac
if [ "$#" -eq 0 ]; then
  cmake --build "$tree" -j "$jobs"
else
  cmake --build "$tree" -j "$jobs" --target "$@"
fi
