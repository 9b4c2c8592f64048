#!/usr/bin/env bash
# Runs one command against a private Wayland compositor (sway on wlroots'
# headless backend, with no X server and no XWayland) and returns its status.
#
#   tests/e2e/with-sway.sh [--scale N] [--screen WxH] -- command [args...]
#
#   --scale N     the output's scale, whole (default 1): the compositor's units are
#                 N output pixels wide
#   --screen WxH  the output's size in output pixels (default 1280x1024)
#
# sway refuses to run as root: run as root, this script starts it as nobody
# (65534) in a runtime folder of its own, mode 0700, and the command, still
# root, reaches the compositor's socket there as root reaches any file; run
# as another user, sway runs as that user. New windows float, as on a
# desktop, at the size they ask for. The command sees:
#   WAYLAND_DISPLAY, XDG_RUNTIME_DIR   the compositor (DISPLAY is unset)
#   SWAYSOCK                  sway's IPC socket, for swaymsg
#   DBUS_SESSION_BUS_ADDRESS  disabled: (nothing tries to start a bus)
#   SEA_E2E_COMPOSITOR        sway
#   SEA_E2E_SCALE             the output's scale
#   SEA_E2E_COMPOSITOR_PID    the compositor's process, for tests of a lost display
# The compositor is stopped when the command ends, when this script fails,
# and when it is interrupted. The exit status is the command's; 125 means the
# compositor could not be started.
set -euo pipefail

usage() {
  sed -n '2,9p' "$0" >&2
  exit 125
}

source "$(dirname "$0")/harness.sh"
harness_compositor_options 1280x1024 "$@"
[[ $scale =~ ^[1-9]$ ]] || usage  # the tests' probes take whole scales alone
set -- "${harness_command[@]}"
command -v sway >/dev/null || harness_fail "sway is not installed (tools/setup.sh installs it)"

# The compositor's user must reach its configuration through the work
# folder, and own its runtime folder, which nobody else may read.
runtime="$harness_work/runtime"
mkdir -m 0700 "$runtime"
chmod 0711 "$harness_work"
as_user=()
if (($(id -u) == 0)); then
  chown 65534:65534 "$runtime"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
printf '%s\n' 'xwayland disable' 'for_window [app_id=".*"] floating enable' \
  'for_window [title=".*"] floating enable' >"$harness_work/config"
chmod 0644 "$harness_work/config"

# sway 1.7 may crash as it shuts down after it had windows; that says
# nothing about the command.
export SWAYSOCK="$runtime/sway-ipc.sock"
harness_keep sway env -i PATH="$PATH" HOME="$harness_work" XDG_RUNTIME_DIR="$runtime" \
  SWAYSOCK="$SWAYSOCK" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  "${as_user[@]}" sway --config "$harness_work/config"
sway_pid=$harness_kept

# The Wayland socket comes first, the IPC socket once the outputs are up.
socket=""
for ((i = 0; i < 400; i++)); do
  kill -0 "$sway_pid" 2>/dev/null ||
    harness_fail "sway exited: $(tail -n 1 "$harness_work/sway.log")"
  if [[ -z $socket ]]; then
    for candidate in "$runtime"/wayland-*; do
      [[ -S $candidate ]] && socket=${candidate##*/}
    done
  fi
  if [[ -n $socket ]] && swaymsg -t get_version >/dev/null 2>&1; then
    break
  fi
  sleep 0.05
done
[[ -n $socket ]] && swaymsg -t get_version >/dev/null 2>&1 || harness_fail "sway did not start"

swaymsg output HEADLESS-1 resolution "$screen" scale "$scale" >/dev/null ||
  harness_fail "sway could not set the output to $screen at scale $scale"

export XDG_RUNTIME_DIR="$runtime"
export WAYLAND_DISPLAY="$socket"
unset DISPLAY
export DBUS_SESSION_BUS_ADDRESS="disabled:"
export SEA_E2E_COMPOSITOR=sway
export SEA_E2E_SCALE="$scale"
export SEA_E2E_COMPOSITOR_PID="$sway_pid"
harness_run "$@"
