#!/usr/bin/env bash
# Records both programs on the headless display and makes of each a
# lossless animated WebP picture of exactly one period, which loops without
# a seam:
#
#   tools/record/animate.sh BUILD_DIR OUT_FOLDER
#
# writes OUT_FOLDER/seablit.webp and OUT_FOLDER/seaslide.webp, using the
# recorders built in BUILD_DIR. Fails when a loop has a seam, a picture is
# not exactly the recorded frames, or one is 2 MB or more.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build=$(realpath "$1")
out=$(realpath -m "$2")
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/animate.XXXXXX")
trap 'rm -rf "$work"' EXIT

# openbox's frame on a virtual X server, as in the still screenshots, in the
# order of _NET_FRAME_EXTENTS (left, right, top, bottom).
frame=1,1,20,5
max_bytes=$((2 * 1024 * 1024))

# A picture's width, from its BMP header.
bmp_width() { od -An -t d4 -j 18 -N 4 "$1" | tr -d ' '; }
# A control's width in a window description.
control_width() { awk -v control="$2:" '$1 == control { inside = 1 } inside && $1 == "Width" { print $3; exit }' "$1"; }

# The files shown at ticks first .. first + count: at each tick the last
# frame presented at or before it (a tick that changes nothing visible
# presents nothing).
shown_at_ticks() {
  awk -v first="$2" -v count="$3" -v interval="$4" '
    { file[NR] = $1; time[NR] = $2 }
    END {
      shown = 0
      for (tick = first; tick <= first + count; tick++) {
        while (shown < NR && time[shown + 1] <= tick * interval) shown++
        if (shown == 0) { print "no frame before tick " tick > "/dev/stderr"; exit 1 }
        print dir "/" file[shown]
      }
    }' dir="$(dirname "$1")" "$1"
}

# animate NAME INTERVAL_MS FIRST_TICK PERIOD [RECORDER OPTIONS...]
animate() {
  local name=$1 interval=$2 first=$3 period=$4
  shift 4
  "$build/tools/record/record_$name" --ticks $((first + period)) --frame "$frame" "$@" \
    "$work/$name" >/dev/null
  local frames
  mapfile -t frames < <(shown_at_ticks "$work/$name/frames.txt" "$first" "$period" "$interval")
  # The tick after the period must show what its first tick showed.
  if ! cmp -s "${frames[0]}" "${frames[period]}"; then
    echo "animate: $name shows other pictures at ticks $first and $((first + period))" >&2
    exit 1
  fi
  unset 'frames[period]'
  img2webp -loop 0 -lossless -d "$interval" "${frames[@]}" -o "$out/$name.webp" >/dev/null 2>&1
  /usr/bin/python3 -B "$root/tools/record/check_animation.py" "$out/$name.webp" "$interval" \
    "$max_bytes" "${frames[@]}"
  echo "$out/$name.webp: $period frames of $interval ms, $(stat -c %s "$out/$name.webp") bytes"
}

# Each picture opens with the ship wholly in view, at the area's left edge,
# so that a preview showing only the first frame shows the ship.
# seablit: one crossing, every place of the ship from -ShipW to the area's
# width; the ship starts at -ShipW and is at 0 after ShipW ticks.
ship_width=$(bmp_width assets/ship.bmp)
crossing=$((ship_width + $(control_width blit/Form1.form Image1) + 1))
animate seablit 50 "$ship_width" "$crossing" --pictures assets
# seaslide: after a first pass of 45 steps from -134 to 306, the ship's
# control cycles from -190 to 310 in 51 steps, starting at tick 46; it is
# at 0 at tick 65.
animate seaslide 300 65 51
