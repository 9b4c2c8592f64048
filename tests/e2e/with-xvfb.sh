#!/usr/bin/env bash
# Runs one command against a private virtual X server and returns its status.
#
#   tests/e2e/with-xvfb.sh [--wm [--wm-rules NAME]] [--dpi N] [--screen WxH] [--depth N] [--tcp]
#                          [--auth] -- command [args...]
#
#   --wm          also run openbox, and wait until it frames new windows
#   --wm-rules NAME
#                 give openbox the per-program rules of tests/e2e/openbox/NAME.xml
#                 (its <application> entries) on top of its default settings
#   --dpi N       start the server at N dots per inch and publish Xft.dpi: N
#                 in the X resources; without it the server runs at 96 and
#                 Xft.dpi is not set at all (programs then assume 96)
#   --screen WxH  the screen size (default 1280x1024)
#   --depth N     the screen's depth: 24 (the default), 30, 16, 15 or 8
#   --tcp         reach the server over TCP on this machine, as ssh's X
#                 forwarding does (DISPLAY=127.0.0.1:N): no memory is shared
#   --auth        let in only clients with the server's cookie, as display
#                 managers start X servers (XAUTHORITY names the cookie's file)
#
# The server takes the first free display number from :90 to :140, so
# several runs (and several developers) can share the machine. It is started
# with -noreset, so it stays up between the command's connections. The
# command sees:
#   DISPLAY                   the private display, e.g. :93 (127.0.0.1:93 with --tcp)
#   DBUS_SESSION_BUS_ADDRESS  disabled: (nothing tries to start a bus)
#   SEA_E2E_WM                openbox or none
#   SEA_E2E_WM_RULES          the rules' NAME, or none
#   SEA_E2E_DPI               the server's dots per inch
#   SEA_E2E_DEPTH             the screen's depth
#   SEA_E2E_X_TRANSPORT       unix, or tcp
#   SEA_E2E_XVFB_PID          the server's process, for tests of a lost display
# The server and the window manager are stopped when the command ends, when
# this script fails, and when it is interrupted. The exit status is the
# command's; 125 means the server or window manager could not be started.
set -euo pipefail

usage() {
  sed -n '2,19p' "$0" >&2
  exit 125
}

want_wm=0
rules=""
dpi=""
screen="1280x1024"
depth=24
transport=unix
auth=0
while (($#)); do
  case "$1" in
    --wm) want_wm=1 ;;
    --wm-rules)
      [[ ${2-} =~ ^[a-z-]+$ && -f $(dirname "$0")/openbox/${2-}.xml ]] || usage
      rules=$2
      shift
      ;;
    --dpi)
      [[ ${2-} =~ ^[1-9][0-9]*$ ]] || usage
      dpi=$2
      shift
      ;;
    --screen)
      [[ ${2-} =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] || usage
      screen=$2
      shift
      ;;
    --depth)
      [[ ${2-} =~ ^(8|15|16|24|30)$ ]] || usage
      depth=$2
      shift
      ;;
    --tcp) transport=tcp ;;
    --auth) auth=1 ;;
    --) shift; break ;;
    *) usage ;;
  esac
  shift
done
(($#)) || usage

source "$(dirname "$0")/harness.sh"
xvfb_pid=""
probe_pid=""

# Xvfb refuses a display whose lock file exists, so two runs that pick the
# same free number at once cannot both get it: the loser tries the next.
start_server() {
  local n ready
  for ((n = 90; n <= 140; n++)); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    rm -f "$harness_work/ready"
    mkfifo "$harness_work/ready"
    local listen=(-nolisten tcp)
    [[ $transport == unix ]] || listen=(-listen tcp)
    local access=()
    if ((auth)); then
      export XAUTHORITY="$harness_work/Xauthority"
      xauth -q -f "$XAUTHORITY" add ":$n" . "$(mcookie)" || harness_fail "xauth could not write a cookie"
      access=(-auth "$XAUTHORITY")
    fi
    Xvfb ":$n" -screen 0 "${screen}x${depth}" -dpi "${dpi:-96}" -noreset "${listen[@]}" "${access[@]}" \
      -displayfd 3 3>"$harness_work/ready" 2>"$harness_work/xvfb.log" &
    xvfb_pid=$!
    # The server writes its number once it accepts connections, or exits.
    if read -r -t 20 ready <"$harness_work/ready" && [[ $ready == "$n" ]]; then
      harness_pids+=("$xvfb_pid")
      export DISPLAY=":$n"
      [[ $transport == unix ]] || DISPLAY="127.0.0.1:$n"
      return 0
    fi
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
  harness_fail "no free display between :90 and :140 (last log: $(tail -n 1 "$harness_work/xvfb.log" 2>/dev/null))"
}

# openbox announces itself with _NET_SUPPORTING_WM_CHECK on the root window
# early in its start-up, before it manages new windows: a window mapped in
# between is never mapped at all (its map request is lost), which would fail
# or, for a program that waits for the map, hang the command's first window.
# So it counts as started once it has framed a probe window of its own; a
# probe whose map request was lost is replaced.
start_window_manager() {
  local i
  [[ -z $rules ]] || write_wm_rules
  HOME="$harness_work" XDG_CONFIG_HOME="$harness_work" XDG_CACHE_HOME="$harness_work" \
    openbox --sm-disable >"$harness_work/openbox.log" 2>&1 &
  wm_pid=$!
  harness_pids+=("$wm_pid")
  for ((i = 0; i < 200; i++)); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      break
    fi
    kill -0 "$wm_pid" 2>/dev/null || harness_fail "openbox exited: $(tail -n 1 "$harness_work/openbox.log")"
    sleep 0.05
  done
  ((i < 200)) || harness_fail "openbox did not start"
  for ((i = 0; i < 10; i++)); do
    probe_manager && return 0
    kill -0 "$wm_pid" 2>/dev/null || harness_fail "openbox exited: $(tail -n 1 "$harness_work/openbox.log")"
  done
  harness_fail "openbox frames no window"
}

# openbox reads its settings from $XDG_CONFIG_HOME/openbox/rc.xml before the
# system's: the default settings with the rules added to their applications.
write_wm_rules() {
  mkdir -p "$harness_work/openbox"
  awk -v rules="$(dirname "$0")/openbox/$rules.xml" '
    /<\/applications>/ { while ((getline line < rules) > 0) print line }
    { print }' /etc/xdg/openbox/rc.xml >"$harness_work/openbox/rc.xml"
}

# Whether the window manager frames a new window within 2 s.
probe_manager() {
  local i framed=1
  xlogo -title with-xvfb-probe -geometry 8x8+0+0 2>>"$harness_work/probe.log" &
  probe_pid=$!
  for ((i = 0; i < 40; i++)); do
    if xprop -name with-xvfb-probe WM_STATE 2>/dev/null | grep -q 'window state: Normal'; then
      framed=0
      break
    fi
    sleep 0.05
  done
  kill "$probe_pid" 2>/dev/null || true
  wait "$probe_pid" 2>/dev/null || true
  probe_pid=""
  return "$framed"
}

export DBUS_SESSION_BUS_ADDRESS="disabled:"
start_server
if [[ -n $dpi ]]; then
  echo "Xft.dpi: $dpi" | xrdb -nocpp -merge || harness_fail "xrdb could not set Xft.dpi"
fi
export SEA_E2E_WM=none
export SEA_E2E_WM_RULES=${rules:-none}
[[ -z $rules ]] || ((want_wm)) || usage
if ((want_wm)); then
  start_window_manager
  SEA_E2E_WM=openbox
fi
export SEA_E2E_DPI="${dpi:-96}"
export SEA_E2E_DEPTH="$depth"
export SEA_E2E_X_TRANSPORT="$transport"
export SEA_E2E_XVFB_PID="$xvfb_pid"

harness_run "$@"
