#!/usr/bin/env bash
# What a program costs on a Wayland compositor while it animates: CPU of
# the program and of the compositor, and peak memory, next to the plain SDL
# program presenting through SDL's own window framebuffer (OpenGL, on a
# software renderer here).
#
#   bench/onscreen-wayland.sh seablit|seaslide [SECONDS] [SCALE]   (default 20 s, scale 1)
#
# Runs on a private sway (tests/e2e/with-sway.sh), building the programs
# first in $SEA_BUILD_DIR (default build). Compare with bench/onscreen.sh,
# the same on Xvfb, run just before or after on the same machine.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1-}
seconds=${2-20}
scale=${3-1}
case "$program" in
  seablit | seaslide) ;;
  *) sed -n '7p' "$0" | sed 's/^# *//' >&2; exit 2 ;;
esac
[[ $seconds =~ ^[0-9]+(\.[0-9]+)?$ ]] || { echo "onscreen: SECONDS must be a number" >&2; exit 2; }

build=${SEA_BUILD_DIR:-build}
bash tools/setup.sh test
[[ -f $build/CMakeCache.txt ]] || cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target seablit seaslide plain_sdl_ship first_frame

SEA_SOURCE_DIR=$PWD SEA_BUILD_DIR=$build \
  exec tests/e2e/with-sway.sh --scale "$scale" -- /usr/bin/python3 -B bench/onscreen_wayland.py \
  "$program" "$seconds"
