#!/usr/bin/env bash
# What each program costs on the screen while it animates, next to the same
# animation written straight against SDL (bench/onscreen/plain_sdl_ship.cpp),
# measured in the same run, in turns:
#
#   bench/onscreen.sh [SECONDS [RUNS]]   (default 20 s, 3 runs of each)
#
# Runs on a private Xvfb with openbox (tests/e2e/with-xvfb.sh), building the
# programs first in $SEA_BUILD_DIR (default build, Release where it makes
# it). Prints the medians and their ratios to the plain program's, and
# exits 3 when a program misses a target: its first frame within 0.7 times
# the plain program's, its CPU until then and its peak memory no more than
# the plain program's, program and X server together at most 0.75 times as
# busy while animating, and ticks at the timer's rate. With SEA_BEFORE
# naming another build folder, that build's programs run in the same rounds,
# for a change's figures before and after.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1-20}
runs=${2-3}
[[ $seconds =~ ^[0-9]+(\.[0-9]+)?$ && $runs =~ ^[1-9][0-9]*$ ]] ||
  { sed -n '6p' "$0" | sed 's/^# *//' >&2; exit 2; }

build=${SEA_BUILD_DIR:-build}
bash tools/setup.sh test
[[ -f $build/CMakeCache.txt ]] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target seablit seaslide plain_sdl_ship first_frame

SEA_SOURCE_DIR=$PWD SEA_BUILD_DIR=$build \
  exec tests/e2e/with-xvfb.sh --wm -- /usr/bin/python3 -B bench/onscreen.py "$seconds" "$runs"
