# Shared by the window end-to-end scripts: a private Xvfb display for the
# run. Sourced with the script's arguments: $1 the trovak binary, $2 the build
# folder. Scripts call require_tools first, then start_xvfb.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.bash" "$@"

SCRIPT_NAME=$(basename "$0" .sh)
XVFB_PID=
CHILD_PIDS=()  # other processes the script started, ended on exit

cleanup() {
  local pid
  for pid in "${CHILD_PIDS[@]}"; do kill "$pid" 2> /dev/null || true; done
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2> /dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

# require_tools NAME...: ends the script as skipped when one is missing.
require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" > /dev/null; then
      echo "$SCRIPT_NAME: $tool is not installed; skipped"
      exit 0
    fi
  done
  [ -x "$FRAMEDIFF" ] || fail "$FRAMEDIFF is not built"
}

# start_xvfb: a server on a free display number, waited for until it answers;
# DISPLAY names it from then on.
start_xvfb() {
  # Xvfb picks a free display number itself and writes it to the descriptor,
  # so that scripts running side by side never race for one.
  local display=''
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3> "$WORK/display" > "$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    # The number is complete once its line end has been written.
    if [ "$(tail -c 1 "$WORK/display" | wc -l)" -eq 1 ]; then
      display=$(tr -dc '0-9' < "$WORK/display")
      [ -n "$display" ] && [ -e "/tmp/.X11-unix/X$display" ] && break
    fi
    sleep 0.1
  done
  [ -n "$display" ] && [ -e "/tmp/.X11-unix/X$display" ] ||
    fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
  export DISPLAY=":$display"
  export SDL_AUDIODRIVER=dummy
  # The X and GL libraries that SDL loads keep allocations until exit, which a
  # sanitizer build would report as leaks that are not ours.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
}

# wait_until COMMAND...: polls until the command succeeds; false after about
# 30 seconds.
wait_until() {
  local _
  for _ in $(seq 300); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
