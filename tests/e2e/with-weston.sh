#!/usr/bin/env bash
# Runs one command against a private Wayland compositor that draws no
# frames itself (weston, Debian's reference compositor, on its headless
# backend with the pixman renderer, no X server and no XWayland) and
# returns its status.
#
#   tests/e2e/with-weston.sh [--scale N] [--screen WxH] -- command [args...]
#
#   --scale N     the output's scale, whole (default 1)
#   --screen WxH  the output's size in the compositor's units (default 1024x768)
#
# weston runs with --debug, which offers its screenshooter to clients:
# weston-screenshooter then writes the whole output, as a PNG, into the
# folder it is started in. The command sees:
#   WAYLAND_DISPLAY, XDG_RUNTIME_DIR   the compositor (DISPLAY is unset)
#   DBUS_SESSION_BUS_ADDRESS  disabled: (nothing tries to start a bus)
#   SEA_E2E_COMPOSITOR        weston
#   SEA_E2E_SCALE             the output's scale
#   SEA_E2E_COMPOSITOR_PID    the compositor's process, for tests of a lost display
# The compositor is stopped when the command ends, when this script fails,
# and when it is interrupted. The exit status is the command's; 125 means the
# compositor could not be started.
set -euo pipefail

usage() {
  sed -n '2,10p' "$0" >&2
  exit 125
}

source "$(dirname "$0")/harness.sh"
harness_compositor_options 1024x768 "$@"
[[ $scale =~ ^[1-9]$ ]] || usage  # weston's outputs have whole scales alone
set -- "${harness_command[@]}"
command -v weston >/dev/null || harness_fail "weston is not installed (tools/setup.sh installs it)"

runtime="$harness_work/runtime"
mkdir -m 0700 "$runtime"
socket=weston-e2e
# An empty configuration: no user's settings, no screen that locks or
# blanks while a test runs.
: >"$harness_work/weston.ini"
harness_keep weston env -i PATH="$PATH" HOME="$harness_work" XDG_RUNTIME_DIR="$runtime" \
  weston --backend=headless-backend.so --use-pixman --debug --idle-time=0 \
  --config="$harness_work/weston.ini" --socket="$socket" --scale="$scale" \
  --width="${screen%x*}" --height="${screen#*x}"
weston_pid=$harness_kept

# The socket comes once the compositor accepts clients; its shell, which
# configures their windows, a little later.
export XDG_RUNTIME_DIR="$runtime"
export WAYLAND_DISPLAY="$socket"
for ((i = 0; i < 400; i++)); do
  kill -0 "$weston_pid" 2>/dev/null ||
    harness_fail "weston exited: $(tail -n 1 "$harness_work/weston.log")"
  if [[ -S $runtime/$socket ]] &&
    grep -q "launching '.*weston-desktop-shell'" "$harness_work/weston.log"; then
    break
  fi
  sleep 0.05
done
((i < 400)) || harness_fail "weston did not start"

unset DISPLAY
export DBUS_SESSION_BUS_ADDRESS="disabled:"
export SEA_E2E_COMPOSITOR=weston
export SEA_E2E_SCALE="$scale"
export SEA_E2E_COMPOSITOR_PID="$weston_pid"
harness_run "$@"
