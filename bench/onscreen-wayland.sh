#!/usr/bin/env bash
# What seablit costs natively on a Wayland compositor while it animates, next
# to what it costs on an X server, measured in the same run, in turns, with
# the plain SDL program on the compositor as a peer:
#
#   bench/onscreen-wayland.sh [SECONDS [RUNS]]   (default 20 s, 3 runs of each)
#
# Runs on a private Xvfb with openbox (tests/e2e/with-xvfb.sh) and a private
# headless sway at scale 1 (tests/e2e/with-sway.sh), side by side, building
# the programs first in $SEA_BUILD_DIR (default build). Prints the medians
# and their ratios, and exits 3 when seablit on Wayland misses a target: its
# peak memory at most 1.25 times its own on X11, its CPU while animating no
# more than on X11.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1-20}
runs=${2-3}
[[ $seconds =~ ^[0-9]+(\.[0-9]+)?$ && $runs =~ ^[1-9][0-9]*$ ]] ||
  { sed -n '6p' "$0" | sed 's/^# *//' >&2; exit 2; }

build=${SEA_BUILD_DIR:-build}
bash tools/setup.sh test
[[ -f $build/CMakeCache.txt ]] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target seablit plain_sdl_ship

SEA_SOURCE_DIR=$PWD SEA_BUILD_DIR=$build \
  exec tests/e2e/with-xvfb.sh --wm -- bash -c 'SEA_E2E_X_DISPLAY=$DISPLAY exec "$@"' with-x \
  tests/e2e/with-sway.sh -- /usr/bin/python3 -B bench/onscreen_wayland.py "$seconds" "$runs"
