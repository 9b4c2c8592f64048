#!/usr/bin/env bash
# How a program on the screen display ends, checked on the probe program:
#   process-ends.sh path/to/display_probe
# Run it through tests/e2e/with-xvfb.sh or tests/e2e/with-sway.sh: its last
# check stops the X server or the compositor.
set -uo pipefail

probe=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/process-ends.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

expect() {  # what, actual, expected
  if [[ $2 != "$3" ]]; then
    echo "FAILED: $1: got [$2], expected [$3]" >&2
    failures=$((failures + 1))
  else
    echo "ok: $1"
  fi
}

# Starts the probe in the background and waits for its window.
start_probe() {
  # Emptied here, not by the background redirection: the wait below must not
  # find the previous probe's "ready".
  : >"$work/out"
  : >"$work/err"
  # As started from a terminal: SIGINT not ignored, as a script's
  # background command would have it.
  (
    trap - INT
    exec "$probe" >"$work/out" 2>"$work/err"
  ) &
  probe_pid=$!
  for ((i = 0; i < 300; i++)); do
    grep -q ready "$work/out" && return 0
    kill -0 "$probe_pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "FAILED: the probe did not start: $(cat "$work/err")" >&2
  exit 1
}

env -u DISPLAY -u WAYLAND_DISPLAY "$probe" >/dev/null 2>"$work/err"
expect "status without a display" "$?" 1
expect "message without a display" "$(cat "$work/err")" \
  "display_probe: cannot open a display: neither WAYLAND_DISPLAY nor DISPLAY is set"

for signal in HUP INT TERM; do
  start_probe
  kill -s "$signal" "$probe_pid"
  wait "$probe_pid"
  expect "status after SIG$signal" "$?" 0
  expect "stderr after SIG$signal" "$(cat "$work/err")" ""
done

if [[ -n ${SEA_E2E_XVFB_PID:-} ]]; then
  gone="the X server closed the connection"
else
  gone="the compositor closed the connection"
fi
start_probe
kill "${SEA_E2E_XVFB_PID:-$SEA_E2E_COMPOSITOR_PID}"
wait "$probe_pid"
expect "status when the display goes away" "$?" 1
expect "message when the display goes away" "$(cat "$work/err")" \
  "display_probe: the connection to the display was lost: $gone"

((failures == 0))
