#!/usr/bin/env bash
# Installs, with apt-get and only when missing, every Debian package that the
# build, the tests, the benchmarks and the programs need. Safe to run again.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  librust-wayland-protocols-dev  # wlroots' protocols: the tests' pointer on sway
  # the real display and the text in our windows
  libsdl2-dev libfreetype-dev libfontconfig-dev fonts-liberation fonts-dejavu-core libx11-dev
  libwayland-dev
  libxcb1-dev libxcb-shm0-dev libxcb-icccm4-dev libxcb-ewmh-dev libxcb-keysyms1-dev libxcb-xrm-dev
  # independent decoders the reader is held against
  imagemagick python3-pil
  # a virtual X server, a window manager and X tools for end-to-end tests
  xvfb openbox xdotool x11-utils x11-xserver-utils x11-apps wmctrl
  # a Wayland compositor with its screenshot and virtual keyboard tools, for
  # the same tests with no X server
  sway grim wtype
  # the desktop entries and their icons
  desktop-file-utils libpng-dev
  # the animated pictures: lossless animated WebP, checked with Pillow
  webp
  # the package, its manual pages, its checks
  dpkg-dev scdoc lintian appstream
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
