#!/usr/bin/env bash
# Which display a program takes where both an X server and a Wayland
# compositor are there, checked on the probe program:
#   video-driver.sh path/to/display_probe
# Run it through tests/e2e/with-xvfb.sh, with SEA_E2E_X_DISPLAY naming its
# display, inside tests/e2e/with-sway.sh (which unsets DISPLAY).
set -uo pipefail

probe=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/video-driver.XXXXXX")
probe_pid=""
trap 'kill $probe_pid 2>/dev/null; rm -rf "$work"' EXIT
failures=0

# Where the probe's window shows: x11, wayland or nowhere.
shown_on() {
  if DISPLAY=$SEA_E2E_X_DISPLAY xdotool search --name '^probe$' >/dev/null 2>&1; then
    echo x11
  elif swaymsg -t get_tree | grep -q '"name": "probe"'; then
    echo wayland
  else
    echo nowhere
  fi
}

for case in "unset:x11" "x11:x11" "wayland:wayland" "Wayland:wayland" "x11,wayland:x11" \
  "wayland,x11:wayland" "dummy:x11"; do
  requested=${case%%:*}
  expected=${case##*:}
  : >"$work/out"
  if [[ $requested == unset ]]; then
    env -u SDL_VIDEODRIVER DISPLAY="$SEA_E2E_X_DISPLAY" "$probe" >"$work/out" 2>&1 &
  else
    SDL_VIDEODRIVER=$requested DISPLAY="$SEA_E2E_X_DISPLAY" "$probe" >"$work/out" 2>&1 &
  fi
  probe_pid=$!
  for ((i = 0; i < 300; i++)); do
    grep -q ready "$work/out" && break
    kill -0 "$probe_pid" 2>/dev/null || break
    sleep 0.05
  done
  shown=$(shown_on)
  kill "$probe_pid" 2>/dev/null
  wait "$probe_pid" 2>/dev/null
  probe_pid=""
  if [[ $shown != "$expected" ]]; then
    echo "FAILED: SDL_VIDEODRIVER $requested: shown on $shown, expected $expected ($(cat "$work/out"))" >&2
    failures=$((failures + 1))
  else
    echo "ok: SDL_VIDEODRIVER $requested: $shown"
  fi
done
((failures == 0))
