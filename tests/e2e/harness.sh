# What the with-*.sh scripts share, sourced by them: a work folder, the
# processes they start, stopped in the reverse of their starting when the
# script ends, fails or is interrupted, and the command run as one in the
# foreground would be.

harness_name=$(basename "$0" .sh)
harness_work=$(mktemp -d "${TMPDIR:-/tmp}/$harness_name.XXXXXX")
harness_pids=()     # stopped when the script ends, the last started first
harness_waited=()   # waited for then: shells that keep a server
harness_command_pid=""

harness_stop() {
  local i
  [[ -z $harness_command_pid ]] || kill "$harness_command_pid" 2>/dev/null || true
  for ((i = ${#harness_pids[@]} - 1; i >= 0; i--)); do
    kill "${harness_pids[i]}" 2>/dev/null || true
  done
  for i in "${harness_waited[@]}" "${harness_pids[@]}"; do
    wait "$i" 2>/dev/null || true
  done
  rm -rf "$harness_work"
}
trap harness_stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Says what went wrong and exits 125: the environment could not be made.
harness_fail() {
  echo "$harness_name: $*" >&2
  exit 125
}

# harness_keep NAME COMMAND...: starts a server under a shell of its own,
# so that its end (a test may kill it) is no news for this one to report;
# its output goes to $harness_work/NAME.log. Sets harness_kept to its pid.
harness_keep() {
  local name=$1
  shift
  (
    "$@" >"$harness_work/$name.log" 2>&1 &
    echo $! >"$harness_work/$name.pid"
    wait
  ) &
  harness_waited+=($!)
  until [[ -s $harness_work/$name.pid ]]; do sleep 0.01; done
  harness_kept=$(<"$harness_work/$name.pid")
  harness_pids+=("$harness_kept")
}

# harness_run COMMAND...: runs the command and exits with its status. It
# runs in the background so that a signal to the script is handled at once
# (stopping the command too), not after the command ends; a background
# command would start with SIGINT and SIGQUIT ignored, so it gets them as a
# command in the foreground would.
harness_run() {
  (
    trap - INT QUIT
    exec "$@"
  ) <&0 &
  harness_command_pid=$!
  local status=0
  wait "$harness_command_pid" || status=$?
  harness_command_pid=""
  exit "$status"
}

# harness_compositor_options DEFAULT_SCREEN ARGS...: reads the options the
# compositor wrappers take, [--scale N] [--screen WxH] -- command..., into
# $scale (whole, or with a fraction such as 1.5), $screen and the array
# harness_command; anything else calls the script's usage.
harness_compositor_options() {
  scale=1
  screen=$1
  shift
  while (($#)); do
    case "$1" in
      --scale)
        [[ ${2-} =~ ^[1-9](\.[0-9]+)?$ ]] || usage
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
  harness_command=("$@")
}
