#!/bin/sh
# scripts/demo.sh as a user meets it, twice:
# - without a desktop: datconv converts the sample pair, the hint on how to
#   see pixtak is printed, DOSBox (when installed) runs DEMO.BAT without a
#   window, and the script ends with exit code 0;
# - on a virtual X server: pixtak's window takes the answers Y, N, and the
#   DOSBox window the keys of DEMO.BAT's two PAUSEs and PIXTAK's Y, N; both
#   libraries then hold the first image's one record, the same bytes.
# Run from the top of the sources; leaves out/demo and out/demo-dos.
set -u
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
xvfb=
demo=
cleanup() {
  [ -n "$demo" ] && kill "$demo" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
expect_in() {  # expect_in FILE TEXT WHAT
  grep -qF -- "$2" "$1" || fail "$3: no \"$2\" in the output"
}
has_dosbox() { command -v dosbox >/dev/null 2>&1; }

# --- Without a desktop.
env -u DISPLAY -u WAYLAND_DISPLAY sh scripts/demo.sh >"$work/text.out" 2>&1
code=$?
[ "$code" -eq 0 ] || fail "without a desktop: exit code $code"
expect_in "$work/text.out" "Conversie succesvol." "without a desktop"
expect_in "$work/text.out" "Xvfb :7" "without a desktop"
[ -f out/demo/MAINOLD.XX ] || fail "without a desktop: out/demo was not converted"
[ -f out/demo/iconlib.xx ] && fail "without a desktop: pixtak wrote iconlib.xx"
if has_dosbox; then
  expect_in "$work/text.out" "C:\\MENU" "DEMO.BAT without a window"
  [ -f out/demo-dos/MENU/MAINOLD.XX ] || fail "DEMO.BAT did not convert in out/demo-dos/MENU"
fi
[ "$failures" -eq 0 ] || cat "$work/text.out"

# --- On a virtual X server. -noreset: otherwise the server resets when its
# last client leaves (pixtak's window closing, say) and DOSBox, starting just
# then, can find it refusing connections and end without a window.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
DISPLAY=:$(cat "$work/display")
export DISPLAY
unset WAYLAND_DISPLAY

sh scripts/demo.sh >"$work/window.out" 2>&1 &
demo=$!

# wait_window NAME: the id of the first visible window so named.
wait_window() {
  for _ in $(seq 600); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$demo" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
# wait_height ID H: the window is H pixels high (DOSBox: 480 in PIXTAK's
# graphics mode, 400 in text mode).
wait_height() {
  for _ in $(seq 600); do
    xdotool getwindowgeometry "$1" 2>/dev/null | grep -q "x$2\$" && return 0
    sleep 0.1
  done
  return 1
}
# keys ID KEY...: each key, a moment apart, typed (through XTEST) into the
# window after giving it the focus. Events sent to a window that lacks the
# focus (xdotool key --window) are not always taken: DOSBox dropped some.
keys() {
  id=$1
  shift
  for key in "$@"; do
    sleep 0.5
    timeout 5 xdotool windowfocus --sync "$id" 2>/dev/null
    xdotool key "$key" 2>/dev/null
  done
}

if window=$(wait_window '^PIXTAK$'); then
  keys "$window" y n
else
  fail "on a desktop: no PIXTAK window"
fi
if has_dosbox; then
  if window=$(wait_window DOSBox); then
    sleep 2
    keys "$window" space  # the PAUSE before PIXTAK
    wait_height "$window" 480 || fail "DOSBox: PIXTAK did not set its graphics mode"
    keys "$window" y n
    wait_height "$window" 400 || fail "DOSBox: PIXTAK did not return to text mode"
    keys "$window" space  # the PAUSE after it
  else
    fail "on a desktop: no DOSBox window"
  fi
fi
for _ in $(seq 300); do kill -0 "$demo" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$demo" 2>/dev/null; then
  fail "on a desktop: demo.sh did not end"
else
  wait "$demo"
  code=$?
  [ "$code" -eq 0 ] || fail "on a desktop: exit code $code"
fi
demo=
expect_in "$work/window.out" "pixtak ended with exit code 0." "on a desktop"
size=$(wc -c <out/demo/iconlib.xx 2>/dev/null || echo none)
[ "$size" = 1028 ] || fail "on a desktop: iconlib.xx holds $size bytes, not one record"
if has_dosbox; then
  cmp -s out/demo/iconlib.xx out/demo-dos/MENU/ICONLIB.XX ||
    fail "DOSBox: ICONLIB.XX is not the record pixtak added on Linux"
fi

if [ "$failures" -ne 0 ]; then
  echo "--- demo.sh on the desktop said:"
  cat "$work/window.out"
  echo "$failures failure(s)"
  exit 1
fi
echo "demo: all checks passed"
