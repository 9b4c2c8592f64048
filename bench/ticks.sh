#!/usr/bin/env bash
# What one tick of seablit costs, next to the floor: the same animation
# written by hand on xcb with MIT-SHM and on libwayland with wl_shm
# (bench/onscreen/floor_*_ship.cpp), on X11 and on Wayland, in the same run,
# in turns:
#
#   bench/ticks.sh [SECONDS [RUNS]]   (default 5 s, 3 runs of each)
#
# Runs on a private Xvfb with openbox and a private headless sway, side by
# side, building the programs first in $SEA_BUILD_DIR (default
# build-release, Release). Each run counts the instructions of the program
# under callgrind over SECONDS of ticks once its window is up (start-up
# left out) and divides them by the ticks it made meanwhile; another run,
# without callgrind, takes the CPU of the program and of the X server or the
# compositor over as long. Prints the medians and seablit's ratios to the
# floor, and exits 3 where seablit's instructions a tick exceed 1.5 times
# the floor's.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1-5}
runs=${2-3}
[[ $seconds =~ ^[0-9]+(\.[0-9]+)?$ && $runs =~ ^[1-9][0-9]*$ ]] ||
  { sed -n '8p' "$0" | sed 's/^# *//' >&2; exit 2; }

build=${SEA_BUILD_DIR:-build-release}
bash tools/setup.sh test
[[ -f $build/CMakeCache.txt ]] ||
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DSEA_BENCH=ON >/dev/null
cmake --build "$build" --target seablit floor_xcb_ship floor_wayland_ship

SEA_SOURCE_DIR=$PWD SEA_BUILD_DIR=$build \
  exec tests/e2e/with-xvfb.sh --wm -- bash -c 'SEA_E2E_X_DISPLAY=$DISPLAY exec "$@"' with-x \
  tests/e2e/with-sway.sh -- /usr/bin/python3 -B bench/ticks.py "$seconds" "$runs"
