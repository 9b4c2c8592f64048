#!/usr/bin/env bash
# Runs one command against a private KWin (kwin_wayland on its virtual
# backend, no X server, no XWayland), the compositor of KDE Plasma, which
# offers fractional scales (wp_fractional_scale_v1 with wp_viewporter),
# and returns its status.
#
#   tests/e2e/with-kwin.sh [--scale N] [--screen WxH] -- command [args...]
#
#   --scale N     the output's scale, whole or with a fraction (default 1)
#   --screen WxH  the output's size in output pixels (default 1280x1024)
#
# KWin has no tool a test could list windows or take screenshots with
# outside a Plasma session: the command reads what a program asked of it
# from the program's own protocol log (WAYLAND_DEBUG). The command sees:
#   WAYLAND_DISPLAY, XDG_RUNTIME_DIR   the compositor (DISPLAY is unset)
#   DBUS_SESSION_BUS_ADDRESS  disabled: (nothing tries to start a bus)
#   SEA_E2E_COMPOSITOR        kwin
#   SEA_E2E_SCALE             the output's scale
#   SEA_E2E_COMPOSITOR_PID    the compositor's process
# The compositor is stopped when the command ends, when this script fails,
# and when it is interrupted. The exit status is the command's; 125 means the
# compositor could not be started.
set -euo pipefail

usage() {
  sed -n '2,10p' "$0" >&2
  exit 125
}

source "$(dirname "$0")/harness.sh"
harness_compositor_options 1280x1024 "$@"
set -- "${harness_command[@]}"
installed=$(command -v kwin_wayland) ||
  harness_fail "kwin_wayland is not installed (apt-get install kwin-wayland)"

# Debian's kwin_wayland carries a file capability (cap_sys_resource), which
# a sandbox without it refuses to start; a copy without it runs the same.
# KWin's own Qt platform serves only a program named kwin_wayland.
mkdir "$harness_work/kwin"
cp "$installed" "$harness_work/kwin/kwin_wayland"
runtime="$harness_work/runtime"
mkdir -m 0700 "$runtime"
socket=kwin-e2e
harness_keep kwin env -i PATH="$PATH" HOME="$harness_work" XDG_RUNTIME_DIR="$runtime" \
  DBUS_SESSION_BUS_ADDRESS="disabled:" "$harness_work/kwin/kwin_wayland" --virtual --no-lockscreen \
  --width "${screen%x*}" --height "${screen#*x}" --scale "$scale" --socket "$socket"
kwin_pid=$harness_kept

for ((i = 0; i < 400; i++)); do
  kill -0 "$kwin_pid" 2>/dev/null ||
    harness_fail "kwin exited: $(tail -n 1 "$harness_work/kwin.log")"
  [[ -S $runtime/$socket ]] && break
  sleep 0.05
done
((i < 400)) || harness_fail "kwin did not start"

export XDG_RUNTIME_DIR="$runtime"
export WAYLAND_DISPLAY="$socket"
unset DISPLAY
export DBUS_SESSION_BUS_ADDRESS="disabled:"
export SEA_E2E_COMPOSITOR=kwin
export SEA_E2E_SCALE="$scale"
export SEA_E2E_COMPOSITOR_PID="$kwin_pid"
harness_run "$@"
