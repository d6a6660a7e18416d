#!/usr/bin/env bash
# Real key events in the window: under Xvfb, xdotool presses keys in the
# viewer's window while the interactive loop runs (the text screens' keys and
# the menu choice come through a pipe). Holding the grey Right arrow turns the
# scene, Esc ends the run, Esc is shut out while Alt is held, closing the
# window acts as Esc, and a window that loses the focus lets go of its keys.
# Keys are held until the viewer has shown some frames, never for a set time,
# since the loop reads the keys held at the start of each frame.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.bash" "$@"
require_tools Xvfb xdotool
start_xvfb
cp "$SAMPLES/scene.asc" "$WORK/"

frames() { find "$WORK/$1" -name 'frame-*.png' 2> /dev/null | wc -l; }
frames_at_least() { [ "$(frames "$1")" -ge "$2" ]; }
frame() { printf '%s/%s/frame-%05d.png' "$WORK" "$1" "$2"; }

# wait_frames NAME N: until the viewer has shown N more frames.
wait_frames() {
  wait_until frames_at_least "$1" $(($(frames "$1") + $2)) || fail "$1: no more frames"
}

# start_viewer NAME: trovak in the window on scene.asc with Gouraud shading,
# the interactive loop, the window closing at the end; trace, output and
# window frames under $WORK/NAME*.
# Returns once the loop shows frames and the window has the focus; the
# viewer's process is VIEWER, its window WINDOW.
start_viewer() {
  local name=$1
  (cd "$WORK" && exec timeout 60 "$TROVAK" --fps 30 --close-at-end --trace "$name.trace" \
    --window-capture "$name" scene.asc 5 < <(printf '  1') > "$name.out" 2> "$name.err") &
  VIEWER=$!
  CHILD_PIDS+=("$VIEWER")
  WINDOW=$(find_window "$TROVAK_TITLE" "$VIEWER") ||
    fail "$name: no window ($(head -c 300 "$WORK/$name.err"))"
  wait_until frames_at_least "$name" 2 || fail "$name: the loop shows no frames"
  xdotool windowfocus --sync "$WINDOW"
}

# hold KEY NAME N: KEY held down while the viewer shows N frames.
hold() {
  xdotool keydown "$1"
  wait_frames "$2" "$3"
  xdotool keyup "$1"
}

# end_viewer NAME [KEY...]: presses Esc and holds it until the run ends,
# then lets go of it and of the keys given; checks that it ended as a run
# left with Esc does.
end_viewer() {
  local name=$1 status=0
  shift
  xdotool keydown Escape
  wait "$VIEWER" || status=$?
  xdotool keyup Escape "$@"
  expect_ending "$name" "$status"
}

# expect_ending NAME STATUS: status 0, the handler's two lines and the time.
expect_ending() {
  local out="$WORK/$1.out"
  [ "$2" -eq 0 ] || fail "$1: exit status $2 ($(head -c 300 "$WORK/$1.err"))"
  grep -qx 'Installing alternative keyboard handler' "$out" || fail "$1: no installing line"
  grep -qx 'Re-installed old keyboard handler' "$out" || fail "$1: no re-installed line"
  grep -Eq '^Time taken = [ 0-9]*[0-9]\.[0-9][0-9] seconds$' "$out" || fail "$1: no time line"
}

# loop_keys NAME: the key bytes delivered from the loop's first frame until
# the handler's removal, on one line (the menu key's release may come before).
loop_keys() {
  sed -n '/^vector 9 set$/,/^vector 9 set$/p' "$WORK/$1.trace" | sed -n '/^show$/,$p' |
    grep '^key ' | tr '\n' ' '
}

expect_keys() {
  loop_keys "$1" | grep -Eqx "$2" || fail "$1: key bytes $(loop_keys "$1")"
}

same_frames() {
  "$FRAMEDIFF" "$1" "$2" > "$WORK/framediff" || { head -5 "$WORK/framediff" >&2; fail "$1 and $2 differ"; }
}

different_frames() {
  local status=0
  "$FRAMEDIFF" "$1" "$2" > /dev/null || status=$?
  [ "$status" -eq 1 ] || fail "$1 and $2: framediff status $status, expected 1 (differ)"
}

# Grey Right held turns the scene; S, then Esc ends the run. Typematic
# repeats may add make codes; the grey arrow comes with its 0xE0 prefix.
start_viewer turn
before=$(($(frames turn) - 1))
hold Right turn 5
wait_frames turn 1
hold s turn 2
end_viewer turn
expect_keys turn '(key 0xE0 key 0x4D )+key 0xE0 key 0xCD (key 0x1F )+key 0x9F (key 0x01 )+'
same_frames "$(frame turn 1)" "$(frame turn "$before")"
different_frames "$(frame turn 1)" "$(frame turn "$(frames turn)")"

# Esc held with Alt: the loop goes on until Alt is let go of and Esc pressed.
start_viewer alt
xdotool keydown alt Escape
wait_frames alt 4
kill -0 "$VIEWER" 2> /dev/null || fail "alt: the run ended with Alt held"
xdotool keyup Escape alt
wait_frames alt 2
end_viewer alt
expect_keys alt 'key 0x38 (key 0x38 )*(key 0x01 )+key 0x81 key 0xB8 (key 0x01 )+'

# Closing the window, with Alt held, ends the run as Esc does (send_close of
# xvfb_lib.bash asks as a window manager would).
if can_send_close; then
  start_viewer close
  xdotool keydown alt
  wait_frames close 2
  send_close "$WINDOW" || fail "close: the message was not sent"
  status=0
  wait "$VIEWER" || status=$?
  xdotool keyup alt
  expect_ending close "$status"
  expect_keys close 'key 0x38 (key 0x38 )*key 0xB8 key 0x01 (key 0x81 )?'
else
  echo "$SCRIPT_NAME: no python3 with libX11 to send the close message; close not tested"
fi

# Focus moved to another window while Right is held: the key is let go of,
# so the scene stops turning. xmessage is the other window.
if command -v xmessage > /dev/null; then
  xmessage -geometry +0+0 other &
  CHILD_PIDS+=($!)
  other=$(timeout 30 xdotool search --sync --onlyvisible --name '^xmessage$' | head -1) ||
    fail "focus: no xmessage window"
  start_viewer focus
  xdotool keydown Right
  wait_frames focus 3
  xdotool windowfocus --sync "$other"
  moved=$(frames focus)
  wait_frames focus 6
  xdotool keyup Right
  xdotool windowfocus --sync "$WINDOW"
  end_viewer focus
  expect_keys focus '(key 0xE0 key 0x4D )+key 0xE0 key 0xCD (key 0x01 )+'
  different_frames "$(frame focus 1)" "$(frame focus "$moved")"
  same_frames "$(frame focus $((moved + 4)))" "$(frame focus $((moved + 5)))"
else
  echo "$SCRIPT_NAME: xmessage is not installed; focus loss not tested"
fi
echo "$SCRIPT_NAME: ok"
