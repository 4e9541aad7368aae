#!/bin/sh
# Checks an installed tree of the tools and runs the installed programs.
#   installed_tools_test.sh SOURCE_DIR --install BUILD_DIR
#       installs BUILD_DIR into a temporary prefix first (cmake --install)
#   installed_tools_test.sh SOURCE_DIR --tree PREFIX
#       checks a tree already there (the /usr of an unpacked package)
# MENVOX_NO_PIXTAK=1: the build has no pixtak (no desktop window).
# MENVOX_EXPECT_DOS=1: the DOS programs must be in the tree as well.
# MENVOX_EXPECT_PACKAGE=1: the tree is of the unpacked Debian packages.
set -u
source_dir=$(cd "$1" && pwd)
mode=$2
target=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if [ "$mode" = --install ]; then
  prefix=$work/prefix
  cmake --install "$target" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }
else
  prefix=$target
fi

# Finds the page plain or compressed, as a package keeps it.
man_page() {
  for page in "$prefix/share/man/man1/$1.1" "$prefix/share/man/man1/$1.1.gz"; do
    [ -f "$page" ] && { echo "$page"; return; }
  done
}

check_manual() {
  page=$(man_page "$1")
  [ -n "$page" ] || { fail "no manual page for $1"; return; }
  case $page in
    *.gz) gzip -dc "$page" >"$work/$1.1" ;;
    *) cp "$page" "$work/$1.1" ;;
  esac
  for section in NAME SYNOPSIS DESCRIPTION FILES "EXIT STATUS" EXAMPLES; do
    grep -q "^\.SH \"*$section\"*\$" "$work/$1.1" || fail "$1.1 has no section $section"
  done
  if command -v man >/dev/null 2>&1; then
    MANWIDTH=80 man -l --warnings "$work/$1.1" >"$work/$1.txt" 2>"$work/$1.warnings"
    [ -s "$work/$1.warnings" ] && fail "$1.1 renders with warnings: $(cat "$work/$1.warnings")"
    grep -q "EXIT STATUS" "$work/$1.txt" || fail "$1.1 does not render"
  fi
}

# run NAME EXPECTED_CODE COMMAND...: output in $work/NAME.out
run() {
  name=$1 expected=$2
  shift 2
  "$@" >"$work/$name.out" 2>&1
  code=$?
  [ "$code" -eq "$expected" ] || fail "$name: exit code $code, expected $expected"
}

datconv=$prefix/bin/datconv
[ -x "$datconv" ] || fail "no executable bin/datconv"
check_manual datconv

# The main job in a copy of the sample shell directory.
mkdir "$work/shell"
cp "$source_dir/samples/v3/MAIN.XX" "$source_dir/samples/v3/PROGRAMS.XX" "$work/shell/"
cd "$work/shell" || exit 1
run datconv-help 0 "$datconv" --help
grep -q "^datconv\$" "$work/datconv-help.out" || fail "datconv --help printed no usage"
[ -f MAINOLD.XX ] && fail "datconv --help converted"
run datconv-dry-run 0 "$datconv" --dry-run
[ -f MAINOLD.XX ] && fail "datconv --dry-run converted"
run datconv-unknown-option 2 "$datconv" -x
[ -f MAINOLD.XX ] && fail "datconv -x converted"
run datconv 0 "$datconv"
cd "$work" || exit 1
for file in MAIN.XX PROGRAMS.XX MAINOLD.XX PROGOLD.XX; do
  [ -f "$work/shell/$file" ] || fail "datconv left no $file"
done
cmp -s "$work/shell/MAINOLD.XX" "$source_dir/samples/v3/MAIN.XX" ||
  fail "MAINOLD.XX is not the old MAIN.XX"
grep -q "^Conversie succesvol\." "$work/datconv.out" || fail "datconv did not report success"

if [ "${MENVOX_NO_PIXTAK:-0}" != 1 ]; then
  pixtak=$prefix/bin/pixtak
  [ -x "$pixtak" ] || fail "no executable bin/pixtak"
  check_manual pixtak
  # The usage text, help and version need no desktop.
  run pixtak-usage 1 env -u DISPLAY -u WAYLAND_DISPLAY "$pixtak"
  grep -q "^PIXTAK <FILE>" "$work/pixtak-usage.out" || fail "pixtak printed no usage text"
  run pixtak-help 0 env -u DISPLAY -u WAYLAND_DISPLAY "$pixtak" --help
  grep -q "^PIXTAK <FILE>" "$work/pixtak-help.out" || fail "pixtak --help printed no usage text"
  run pixtak-version 0 env -u DISPLAY -u WAYLAND_DISPLAY "$pixtak" --version
  grep -qx "Menvox Pixtak for Menvox V4.00" "$work/pixtak-version.out" ||
    fail "pixtak --version printed no version"

  # iconlib comes with pixtak (its show uses the same window); its list
  # and remove need no desktop.
  iconlib=$prefix/bin/iconlib
  [ -x "$iconlib" ] || fail "no executable bin/iconlib"
  check_manual iconlib
  run iconlib-usage 2 "$iconlib"
  grep -q "^ICONLIB REMOVE" "$work/iconlib-usage.out" || fail "iconlib printed no usage"
  mkdir "$work/library"
  head -c 2056 /dev/zero >"$work/library/ICONLIB.XX"
  cd "$work/library" || exit 1
  run iconlib-list 0 "$iconlib" list
  grep -qx "2 records, whole" "$work/iconlib-list.out" || fail "iconlib list: $(cat "$work/iconlib-list.out")"
  run iconlib-remove 0 "$iconlib" remove 1
  [ "$(wc -c <ICONLIB.XX)" -eq 1028 ] && [ -f iconlib.bak ] || fail "iconlib remove"
  cd "$work" || exit 1
  # Without a window: the sample icon listed, then taken from a pipe into a
  # library named in upper case, as a copy off a FAT disk has it.
  mkdir "$work/icons"
  cd "$work/icons" || exit 1
  run pixtak-list 0 env -u DISPLAY -u WAYLAND_DISPLAY "$pixtak" --list \
    "$source_dir/samples/icons/menvox.ico"
  [ "$(grep -c '^Would be added\.$' "$work/pixtak-list.out")" -eq 2 ] ||
    fail "pixtak --list did not list both images"
  : >ICONLIB.XX
  env -u DISPLAY -u WAYLAND_DISPLAY "$pixtak" --yes --best - \
    <"$source_dir/samples/icons/menvox.ico" >"$work/pixtak-yes.out" 2>&1 ||
    fail "pixtak --yes from a pipe: exit code $?"
  grep -qx -- "-: entry 1 of 2: 32x32, 4 bits: added" "$work/pixtak-yes.out" ||
    fail "pixtak --yes --best did not add the 32x32 image: $(cat "$work/pixtak-yes.out")"
  [ "$(wc -c <ICONLIB.XX)" -eq 1028 ] || fail "pixtak --yes did not append to ICONLIB.XX"
  [ -e iconlib.xx ] && fail "pixtak --yes made a second library"
  run pixtak-bad-option 2 "$pixtak" --no-such-option menvox.ico
  grep -q "^Usage: pixtak" "$work/pixtak-bad-option.out" || fail "pixtak printed no usage on a bad option"
  cd "$work" || exit 1
  [ -f "$prefix/share/bash-completion/completions/pixtak" ] || fail "no bash completion for pixtak"
fi
[ -f "$prefix/share/bash-completion/completions/datconv" ] || fail "no bash completion for datconv"
cmp -s "$prefix/share/doc/menvox-tools/README.md" "$source_dir/README.md" ||
  fail "the README is not in share/doc/menvox-tools"
if [ -f "$source_dir/docs/measurements.md" ]; then
  cmp -s "$prefix/share/doc/menvox-tools/measurements.md" "$source_dir/docs/measurements.md" ||
    fail "the measurements page is not in share/doc/menvox-tools"
fi

cmp -s "$prefix/share/doc/menvox-tools/FONT-LICENSE" "$source_dir/platform/common/FONT-LICENSE" ||
  fail "the font licence is not in share/doc/menvox-tools"

dos=$prefix/share/menvox-tools/dos
if [ "${MENVOX_EXPECT_DOS:-0}" = 1 ]; then
  for exe in PIXTAK.EXE ICONLIB.EXE DATCONV.EXE NESTBACK.EXE; do
    [ "$(head -c 2 "$dos/$exe" 2>/dev/null)" = MZ ] || fail "$exe is not a DOS program"
  done
  grep -q "NESTBACK" "$dos/READ.ME" 2>/dev/null || fail "no READ.ME beside the DOS programs"
  if [ "${MENVOX_EXPECT_PACKAGE:-0}" = 1 ]; then
    [ -f "$prefix/share/doc/menvox-tools-dos/copyright" ] ||
      fail "the DOS package has no copyright file"
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "installed tools: all checks passed"
