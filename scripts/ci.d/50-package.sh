#!/bin/sh
# The Debian package: builds the Linux tools and the DOS programs, packs them
# with CPack, checks the package with lintian (no error allowed), and runs
# the tools of the unpacked package.
set -e
cd "$(dirname "$0")/../.."
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S platform/dos -B build-package-dos
cmake --build build-package-dos -j "$jobs"

cmake -S . -B build-package -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMENVOX_DOS_BUILD_DIR="$PWD/build-package-dos"
cmake --build build-package -j "$jobs" --target pixtak iconlib datconv
rm -f build-package/*.deb
(cd build-package && cpack -G DEB)
package=$(ls build-package/menvox-tools_*.deb)

# lintian warns about running as root, which CI does; its findings count.
lintian --fail-on error "$package"

# Every library the programs link is declared (found by dpkg-shlibdeps).
depends=$(dpkg-deb -f "$package" Depends)
echo "Depends: $depends"
for library in libc6 libsdl2 libpng16; do
  case $depends in
    *"$library"*) ;;
    *) echo "FAIL: the package does not depend on $library"; exit 1 ;;
  esac
done

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$package" "$unpacked"
MENVOX_EXPECT_DOS=1 sh tests/install/installed_tools_test.sh . --tree "$unpacked/usr"
