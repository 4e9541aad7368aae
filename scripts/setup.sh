#!/bin/sh
# Installs what building and testing the tools needs on a Debian machine.
# Run as root or not: a user who is not root runs it again through sudo.
set -e
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    exec sudo sh "$0" "$@"
  fi
  echo "setup.sh installs Debian packages and needs root: run it as root (sudo is not installed)." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y \
  g++ cmake make ninja-build binutils pkg-config \
  googletest libgtest-dev \
  clang libclang-rt-14-dev \
  libsdl2-dev libpng-dev libdeflate-dev binutils-source xz-utils \
  xvfb xauth xdotool x11-apps x11-utils imagemagick icoutils \
  dosbox python3 \
  bochs bochsbios vgabios \
  console-setup-linux \
  dpkg-dev file lintian man-db
# datconv's test on a FAT image mounted through FUSE
apt-get install -y fusefat dosfstools
