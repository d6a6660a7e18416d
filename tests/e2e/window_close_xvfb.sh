#!/usr/bin/env bash
# The window manager's close button at every stage of a run, again and again:
# under Xvfb with openbox, the close is the manager's own (_NET_CLOSE_WINDOW,
# answered with WM_DELETE_WINDOW) at the counts screen, at the video-mode
# menu, in the viewer and at the closing screen kept for a key. Each run ends
# with status 0 and nothing on standard error (no X error, whenever the
# close comes).
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.bash" "$@"
require_tools Xvfb xdotool python3 openbox
can_send_close || {
  echo "$SCRIPT_NAME: no python3 with libX11 to ask for the close; skipped"
  exit 0
}
start_xvfb
start_openbox
write_tiny_scene "$WORK/tiny.asc"
cd "$WORK"
TRIES=${TROVAK_CLOSE_TRIES:-10}  # more to look for a rare race

said() { grep -qF "$2" "$1.out"; }

# close_at STAGE N: one run, closed by the window manager at STAGE.
close_at() {
  local stage=$1 name="$1-$2" status=0
  timeout 60 "$TROVAK" --fps 30 tiny.asc 5 < /dev/null > "$name.out" 2> "$name.err" &
  RUN=$!
  CHILD_PIDS+=("$RUN")
  WINDOW=$(find_window "$TROVAK_TITLE" "$RUN") || fail "$name: no window ($(head -c 300 "$name.err"))"
  wait_until said "$name" 'Press a key...' || fail "$name: no counts screen"
  if [ "$stage" != counts ]; then
    xdotool windowfocus --sync "$WINDOW"
    xdotool key a
    wait_until said "$name" 'Rendering modes:' || fail "$name: no help screen"
    xdotool key b
    wait_until said "$name" '[5] Exit' || fail "$name: no menu"
    case $stage in
      viewer)
        xdotool key 1
        wait_until titled "$WINDOW" '320x200x256$' || fail "$name: no graphics mode ($(window_name "$WINDOW"))"
        ;;
      end)
        xdotool key 5
        wait_until titled "$WINDOW" 'Press a key to close$' || fail "$name: no closing screen"
        ;;
    esac
  fi
  wm_close "$WINDOW" || fail "$name: the close was not asked for"
  wait "$RUN" || status=$?
  [ "$status" -eq 0 ] || fail "$name: exit status $status ($(head -c 300 "$name.err"))"
  [ ! -s "$name.err" ] || fail "$name: standard error says $(head -c 300 "$name.err")"
}

for stage in counts menu viewer end; do
  for try in $(seq "$TRIES"); do close_at "$stage" "$try"; done
done
echo "$SCRIPT_NAME: ok ($TRIES closes at each stage)"
