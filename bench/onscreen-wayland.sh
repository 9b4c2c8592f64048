#!/usr/bin/env bash
# What seablit costs natively on Wayland compositors while it animates and
# as it starts, next to what it costs on an X server, measured in the same
# run, in turns, with the plain SDL program on the compositor as a peer:
#
#   bench/onscreen-wayland.sh [SECONDS [RUNS]]   (default 20 s, 3 runs of each)
#
# Runs on a private Xvfb with openbox (tests/e2e/with-xvfb.sh), a private
# headless sway at scale 1, which draws the frames (tests/e2e/with-sway.sh),
# and a private headless weston, where libdecor draws them
# (tests/e2e/with-weston.sh), side by side, building the programs first in
# $SEA_BUILD_DIR (default build-release, Release). With SEA_BEFORE naming
# another build's seablit, that one runs too, for figures before and after
# a change in one run. Prints the medians and their ratios, where the memory
# with libdecor's frame goes, and the start-up figures (bench/startup_wayland.py);
# exits 3 when seablit on sway misses a target: its peak memory at most 1.25
# times its own on X11, its CPU while animating no more than on X11.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1-20}
runs=${2-3}
[[ $seconds =~ ^[0-9]+(\.[0-9]+)?$ && $runs =~ ^[1-9][0-9]*$ ]] ||
  { sed -n '6p' "$0" | sed 's/^# *//' >&2; exit 2; }

build=${SEA_BUILD_DIR:-build-release}
bash tools/setup.sh test
[[ -f $build/CMakeCache.txt ]] ||
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DSEA_BENCH=ON >/dev/null
cmake --build "$build" --target seablit plain_sdl_ship

measure='
status=0
/usr/bin/python3 -B bench/onscreen_wayland.py "$1" "$2" || status=$?
WAYLAND_DISPLAY=$SEA_E2E_SWAY_DISPLAY XDG_RUNTIME_DIR=$SEA_E2E_SWAY_RUNTIME \
  /usr/bin/python3 -B bench/startup_wayland.py "$2"
exit $status'
SEA_SOURCE_DIR=$PWD SEA_BUILD_DIR=$build \
  exec tests/e2e/with-xvfb.sh --wm -- bash -c 'SEA_E2E_X_DISPLAY=$DISPLAY exec "$@"' with-x \
  tests/e2e/with-sway.sh -- \
  bash -c 'SEA_E2E_SWAY_DISPLAY=$WAYLAND_DISPLAY SEA_E2E_SWAY_RUNTIME=$XDG_RUNTIME_DIR exec "$@"' \
  with-sway tests/e2e/with-weston.sh -- bash -c "$measure" measure "$seconds" "$runs"
