#!/usr/bin/env bash
# Runs one command against a private Wayland compositor (sway on wlroots'
# headless backend, with no X server and no XWayland) and returns its status.
#
#   tests/e2e/with-sway.sh [--scale N] [--screen WxH] -- command [args...]
#
#   --scale N     the output's scale (default 1): the compositor's units are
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

scale=1
screen="1280x1024"
while (($#)); do
  case "$1" in
    --scale)
      [[ ${2-} =~ ^[1-9]$ ]] || usage
      scale=$2
      shift
      ;;
    --screen)
      [[ ${2-} =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] || usage
      screen=$2
      shift
      ;;
    --) shift; break ;;
    *) usage ;;
  esac
  shift
done
(($#)) || usage

work=$(mktemp -d "${TMPDIR:-/tmp}/with-sway.XXXXXX")
sway_pid=""
keeper_pid=""
command_pid=""

# sway 1.7 may crash as it shuts down after it had windows; that says
# nothing about the command.
stop() {
  [[ -z $command_pid ]] || kill "$command_pid" 2>/dev/null || true
  [[ -z $sway_pid ]] || kill "$sway_pid" 2>/dev/null || true
  [[ -z $keeper_pid ]] || wait "$keeper_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
  echo "with-sway: $*" >&2
  exit 125
}

command -v sway >/dev/null || fail "sway is not installed (tools/setup.sh installs it)"

# The compositor's user must reach its configuration through the work
# folder, and own its runtime folder, which nobody else may read.
runtime="$work/runtime"
mkdir -m 0700 "$runtime"
chmod 0711 "$work"
as_user=()
if (($(id -u) == 0)); then
  chown 65534:65534 "$runtime"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
cat >"$work/config" <<'EOF'
xwayland disable
for_window [app_id=".*"] floating enable
for_window [title=".*"] floating enable
EOF
chmod 0644 "$work/config"

export SWAYSOCK="$runtime/sway-ipc.sock"
# sway runs under a shell of its own, so that its end (a test may kill it)
# is no news for this one to report.
(
  env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$runtime" SWAYSOCK="$SWAYSOCK" \
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    "${as_user[@]}" sway --config "$work/config" >"$work/sway.log" 2>&1 &
  echo $! >"$work/sway.pid"
  wait
) &
keeper_pid=$!
until [[ -s $work/sway.pid ]]; do sleep 0.01; done
sway_pid=$(<"$work/sway.pid")

# The Wayland socket comes first, the IPC socket once the outputs are up.
socket=""
for ((i = 0; i < 400; i++)); do
  kill -0 "$sway_pid" 2>/dev/null || fail "sway exited: $(tail -n 1 "$work/sway.log")"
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
[[ -n $socket ]] && swaymsg -t get_version >/dev/null 2>&1 || fail "sway did not start"

swaymsg output HEADLESS-1 resolution "$screen" scale "$scale" >/dev/null ||
  fail "sway could not set the output to $screen at scale $scale"

export XDG_RUNTIME_DIR="$runtime"
export WAYLAND_DISPLAY="$socket"
unset DISPLAY
export DBUS_SESSION_BUS_ADDRESS="disabled:"
export SEA_E2E_COMPOSITOR=sway
export SEA_E2E_SCALE="$scale"
export SEA_E2E_COMPOSITOR_PID="$sway_pid"

# The command runs in the background so that a signal to this script is
# handled at once (stopping the command too), not after the command ends.
# A background command would start with SIGINT and SIGQUIT ignored; it gets
# them as a command in the foreground would.
(
  trap - INT QUIT
  exec "$@"
) <&0 &
command_pid=$!
status=0
wait "$command_pid" || status=$?
command_pid=""
exit "$status"
