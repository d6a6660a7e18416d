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
# 60 seconds (the machine may be busy with other builds and servers).
wait_until() {
  local _
  for _ in $(seq 600); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# The title of trovak's window: "trovak", then " - " and the scene, the
# screen mode, ... (an extended regular expression for xdotool --name).
TROVAK_TITLE='^trovak( - |$)'

# find_window PATTERN [PID]: waits for a visible window whose name matches
# and prints its id (a window manager may map it in steps, which a single
# xdotool search --sync can lose). With PID, only a window of that process
# or of its children (the program under timeout): the X server gives a new
# client's windows the ids of one that has just gone, whose window may still
# be there for a moment, so a window found by name alone can be the last
# run's and vanish before it is used.
find_window() {
  local id pid _
  for _ in $(seq 600); do
    if [ -n "${2:-}" ]; then
      for pid in "$2" $(pgrep -P "$2" 2> /dev/null || true); do
        id=$(xdotool search --onlyvisible --pid "$pid" --name "$1" 2> /dev/null | head -1 || true)
        [ -n "$id" ] && break
      done
    else
      id=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -1 || true)
    fi
    [ -n "$id" ] && echo "$id" && return 0
    sleep 0.1
  done
  return 1
}

# window_name WINDOW: the window's title.
window_name() { xdotool getwindowname "$1" 2> /dev/null; }

# titled WINDOW PATTERN: the window's title matches the extended regular expression.
titled() { window_name "$1" | grep -Eq "$2"; }

# window_geometry WINDOW: "X Y WIDTH HEIGHT" of the window on the screen, as
# the X server has it.
window_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'
}

# x_screenshot WINDOW FILE: what the X server shows of the window, as a PNG,
# without the mouse pointer.
x_screenshot() {
  local x y w h
  read -r x y w h < <(window_geometry "$1")
  ffmpeg -loglevel error -nostdin -y -f x11grab -draw_mouse 0 -video_size "${w}x$h" \
    -i "$DISPLAY+$x,$y" -frames:v 1 "$2" < /dev/null
}

# x_shows WINDOW PLACEMENT PICTURE: the X server shows the picture in the
# window as framediff --scaled places it (L,T,X,Y).
x_shows() {
  x_screenshot "$1" "$WORK/x-shot.png" && "$FRAMEDIFF" --scaled "$2" "$3" "$WORK/x-shot.png" > /dev/null
}

# expect_x_shows WINDOW PLACEMENT PICTURE WHAT: waits until it does (a
# blinking cursor may be off at one moment); fails with WHAT otherwise.
expect_x_shows() {
  wait_until x_shows "$@" || {
    "$FRAMEDIFF" --scaled "$2" "$3" "$WORK/x-shot.png" | tail -3 >&2 || true
    fail "$4: the window does not show $(basename "$3") at $2"
  }
}

# The window tests' own X client that closes a window (tests/e2e/x11_close.py).
export X11_CLOSE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/x11_close.py"

# send_close WINDOW: what a window manager sends when its close button is
# pressed, a WM_DELETE_WINDOW message (xdotool's windowclose destroys the
# window instead, which no program survives).
send_close() { python3 "$X11_CLOSE" delete "$1"; }

# wm_close WINDOW: the window manager's close, as its close button does it:
# a _NET_CLOSE_WINDOW request on the root window (EWMH), to which the manager
# (openbox) answers with WM_DELETE_WINDOW to the window's client.
wm_close() { python3 "$X11_CLOSE" manager "$1"; }

# start_openbox: a window manager on the display, waited for until it
# names its check window on the root (EWMH); false when none is installed.
start_openbox() {
  command -v openbox > /dev/null || return 1
  openbox > "$WORK/openbox.log" 2>&1 &
  CHILD_PIDS+=($!)
  wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id'; }
  wait_until wm_ready || fail "openbox did not start: $(cat "$WORK/openbox.log")"
}

# can_send_close: python3 with libX11 is there for send_close.
can_send_close() { python3 -c 'import ctypes; ctypes.CDLL("libX11.so.6")' 2> /dev/null; }
