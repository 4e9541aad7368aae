#!/bin/sh
# The main job on the bundled samples, with all three tools:
# 1. datconv converts a copy of the version 3 sample pair in out/demo, the
#    way a user converts the shell's directory;
# 2. pixtak imports the bundled icon samples/icons/menvox.ico into
#    out/demo/iconlib.xx in its window, when there is a desktop (answer Y or
#    N for each image); without one it says how to see it;
# 3. with DOSBox installed, the DOS programs run on a copy of the sample
#    shell directory, out/demo-dos/MENU, from a batch file that uses NESTBACK
#    to get there (PIXTAK too when there is a desktop).
# The samples stay untouched. Ends with exit code 0 unless a build or the
# conversion fails.
set -e
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc 2>/dev/null || echo 2)
icon=samples/icons/menvox.ico

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target datconv pixtak >/dev/null

echo "== datconv converts the version 3 sample pair in out/demo"
rm -rf out/demo
mkdir -p out/demo
cp samples/v3/MAIN.XX samples/v3/PROGRAMS.XX out/demo/
(cd out/demo && "$root/build/datconv/datconv")
echo "Files now in out/demo:"
ls -l out/demo

has_display() {
  [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]
}

echo
echo "== pixtak imports $icon into out/demo/iconlib.xx"
if has_display; then
  echo "Its window shows each image: press Y to add it, any other key to skip."
  status=0
  (cd out/demo && "$root/build/pixtak/pixtak" "$root/$icon") || status=$?
  echo "pixtak ended with exit code $status."
  [ -f out/demo/iconlib.xx ] && ls -l out/demo/iconlib.xx
else
  cat <<EOF
There is no desktop here (neither DISPLAY nor WAYLAND_DISPLAY is set), and
pixtak shows its screens in a window. Run this script on a desktop to see
it, or run pixtak under a virtual X server and look at that server's screen:

  Xvfb :7 -screen 0 1024x768x24 &
  cd out/demo && DISPLAY=:7 ../../build/pixtak/pixtak ../../$icon &
  DISPLAY=:7 xwd -root -silent | convert xwd:- pixtak.png   # the screen
  DISPLAY=:7 xdotool search --name '^PIXTAK\$' key --window %1 y  # answer Y
EOF
fi

echo
if ! command -v dosbox >/dev/null 2>&1; then
  echo "== DOSBox is not installed: the DOS programs are not run."
  exit 0
fi
echo "== DOSBox runs the DOS programs in out/demo-dos/MENU, from MENU\\DEMO.BAT"
cmake -S platform/dos -B build-dos >/dev/null
cmake --build build-dos -j "$jobs" >/dev/null
rm -rf out/demo-dos
mkdir -p out/demo-dos/MENU
cp samples/v3/MAIN.XX samples/v3/PROGRAMS.XX "$icon" \
  build-dos/PIXTAK.EXE build-dos/DATCONV.EXE build-dos/NESTBACK.EXE out/demo-dos/MENU/

# The batch file starts in the root, as one started from elsewhere would;
# NESTBACK finds itself on PATH and makes C:\MENU current. It runs PIXTAK
# unless its first argument is TEXT (no screen to answer it on).
printf '%s\r\n' \
  '@ECHO OFF' \
  'SET PATH=Z:\;C:\MENU' \
  'C:' \
  'CD \' \
  'NESTBACK' \
  'IF ERRORLEVEL 1 GOTO NOHOME' \
  'ECHO NESTBACK made the directory of NESTBACK.EXE current:' \
  'CD' \
  'DATCONV' \
  'IF "%1"=="TEXT" GOTO END' \
  'ECHO Next PIXTAK imports MENVOX.ICO into ICONLIB.XX.' \
  'PAUSE' \
  'PIXTAK MENVOX.ICO' \
  'ECHO PIXTAK ended; ICONLIB.XX holds the icons added.' \
  'PAUSE' \
  'GOTO END' \
  ':NOHOME' \
  'ECHO NESTBACK.EXE was not found in the current directory or on PATH.' \
  ':END' >out/demo-dos/MENU/DEMO.BAT

conf=out/demo-dos/dosbox.conf
{
  printf '[sdl]\noutput=surface\n[dosbox]\nmachine=svga_s3\n'
  printf '[render]\naspect=false\n[cpu]\ncycles=max\n[mixer]\nnosound=true\n'
  printf '[speaker]\npcspeaker=false\n[autoexec]\n'
  printf 'MOUNT C "%s"\nC:\n' "$root/out/demo-dos"
  if has_display; then
    printf 'CALL C:\\MENU\\DEMO.BAT\n'
  else
    printf 'COMMAND /C C:\\MENU\\DEMO.BAT TEXT > C:\\DEMO.TXT\n'
  fi
  printf 'EXIT\n'
} >"$conf"

if has_display; then
  echo "Its window shows what the batch file does; PIXTAK's screens ask Y or N."
  dosbox -conf "$conf" -noconsole >out/demo-dos/dosbox.log 2>&1 ||
    echo "DOSBox ended with exit code $?."
  # DATCONV renames MAIN.XX to MAINOLD.XX first thing; without it the batch
  # file never ran (DOSBox reports its errors in the log, not its exit code).
  if [ ! -f out/demo-dos/MENU/MAINOLD.XX ]; then
    echo "DEMO.BAT did not run; DOSBox said:"
    grep -v '^ALSA lib' out/demo-dos/dosbox.log
  fi
else
  # No screen: DOSBox runs without a window, its own files kept out of HOME.
  HOME=$root/out/demo-dos SDL_VIDEODRIVER=dummy \
    dosbox -conf "$conf" -noconsole >out/demo-dos/dosbox.log 2>&1 ||
    echo "DOSBox ended with exit code $?."
  if [ -f out/demo-dos/DEMO.TXT ]; then
    echo "What DEMO.BAT printed:"
    tr -d '\r' <out/demo-dos/DEMO.TXT
  else
    echo "DEMO.BAT did not run; DOSBox said:"
    cat out/demo-dos/dosbox.log
  fi
fi
echo "Files now in out/demo-dos/MENU:"
ls -l out/demo-dos/MENU
