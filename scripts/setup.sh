#!/bin/sh
# Installs what building and testing the tools needs on a Debian machine.
# Run as root (or through sudo).
set -e
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y \
  g++ cmake make ninja-build binutils pkg-config \
  googletest libgtest-dev \
  clang libclang-rt-14-dev \
  libsdl2-dev libpng-dev libdeflate-dev binutils-source xz-utils \
  xvfb xauth xdotool x11-apps imagemagick icoutils \
  dosbox python3 \
  bochs bochsbios vgabios \
  console-setup-linux \
  dpkg-dev file lintian man-db
# datconv's test on a FAT image mounted through FUSE
apt-get install -y fusefat dosfstools
