#!/bin/sh
# The Debian packages: builds the Linux tools with the platform's hardening
# flags and the DOS programs, packs them with CPack (menvox-tools for the
# machine, menvox-tools-dos for all), checks both with lintian (no error,
# no warning, no hardening note), and runs the tools of the unpacked
# packages. The Linux tools get a tree of their own, build-package, as
# they are built with other flags than the host tree's; the DOS programs
# come from the DOS tree.
# needs: dos
# cores: 4
set -e
cd "$(dirname "$0")/../.."
jobs=$(nproc 2>/dev/null || echo 2)

[ -n "${MENVOX_TREES_BUILT:-}" ] || sh scripts/tree.sh dos

# The flags Debian builds its packages with, all of its hardening included
# (immediate binding as well); CMake reads CFLAGS, CXXFLAGS and LDFLAGS when
# a build folder is made, and the preprocessor's go with the compiler's.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
rm -rf build-package
CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake -S . -B build-package -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMENVOX_DOS_BUILD_DIR="$PWD/build-dos" -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
# The packages hold these three programs alone: cpack's install then takes
# them as built, instead of building every test of the tree first, one
# file after another.
cmake --build build-package -j "$jobs" --target pixtak iconlib datconv
(cd build-package && cpack -G DEB)
package=$(ls build-package/menvox-tools_*.deb)
dos_package=$(ls build-package/menvox-tools-dos_*_all.deb)

# Every finding of warning level fails, and so does any note on hardening
# (the notes are shown with -I). lintian's own remark on running as root,
# as CI does, is no finding.
for deb in "$package" "$dos_package"; do
  lintian --fail-on error,warning -I "$deb" >build-package/lintian.txt 2>&1 ||
    { cat build-package/lintian.txt; echo "FAIL: lintian on $deb"; exit 1; }
  cat build-package/lintian.txt
  if grep -q hardening build-package/lintian.txt; then
    echo "FAIL: lintian notes missing hardening in $deb"
    exit 1
  fi
done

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
dpkg-deb -x "$dos_package" "$unpacked"
MENVOX_EXPECT_DOS=1 MENVOX_EXPECT_PACKAGE=1 \
  sh tests/install/installed_tools_test.sh . --tree "$unpacked/usr"
