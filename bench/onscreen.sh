#!/usr/bin/env bash
# What a program costs on the screen while it animates: CPU of the program
# and of the X server, peak memory, ticks a second and the time to its
# first frame, each next to the same animation written straight against
# SDL (bench/onscreen/plain_sdl_ship.cpp).
#
#   bench/onscreen.sh seablit|seaslide|plain [SECONDS]   (default 20 s)
#
# Runs on a private Xvfb with openbox (tests/e2e/with-xvfb.sh), building the
# programs first in $SEA_BUILD_DIR (default build). Exits 3 when a target
# is missed: the program under 1% of a core while animating, the X server no
# busier than for the plain program, peak memory under 30 MB, the first
# frame within 150 ms, and the timer's rate of ticks.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1-}
seconds=${2-20}
case "$program" in
  seablit | seaslide | plain) ;;
  *) sed -n '7p' "$0" | sed 's/^# *//' >&2; exit 2 ;;
esac
[[ $seconds =~ ^[0-9]+(\.[0-9]+)?$ ]] || { echo "onscreen: SECONDS must be a number" >&2; exit 2; }

build=${SEA_BUILD_DIR:-build}
bash tools/setup.sh
[[ -f $build/CMakeCache.txt ]] || cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target seablit seaslide plain_sdl_ship first_frame

SEA_SOURCE_DIR=$PWD SEA_BUILD_DIR=$build \
  exec tests/e2e/with-xvfb.sh --wm -- /usr/bin/python3 -B bench/onscreen.py "$program" "$seconds"
