#!/usr/bin/env bash
# The whole run in one window, with no terminal and no key script: under Xvfb,
# xdotool types into the window. The counts screen shows in the window as the
# headless capture has it; the window's keys pass the text screens, choose a
# mode, move the scene and end the viewer; the closing screen stays, titled
# "Press a key to close", until a key. Closing the window at a text screen,
# or while the last screen is kept, ends the run with status 0 and nothing
# more said. A key script's waits hold its keys back in real time.
#
# With --scale integer the window holds each screen's picture nearest 4:3:
# on this 1600 x 1200 screen it is 1600 x 1200, the text screen shows at 2 x 3
# from (80, 0) and 320 x 200 at 5 x 6, the whole window.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.bash" "$@"
require_tools Xvfb xdotool ffmpeg
start_xvfb
cp "$SAMPLES/scene.asc" "$WORK/"
TEXT=80,0,2,3
FRAME=0,0,5,6

# start_run NAME [OPTION...]: trovak in the window on scene.asc with Gouraud
# shading, standard input /dev/null; headless captures in $WORK/NAME, window
# captures in $WORK/NAME.win. The process is RUN, its window WINDOW.
start_run() {
  local name=$1
  shift
  (cd "$WORK" && exec timeout 120 "$TROVAK" --scale integer --fps 30 "$@" --capture "$name" \
    --window-capture "$name.win" scene.asc 5 < /dev/null > "$name.out" 2> "$name.err") &
  RUN=$!
  CHILD_PIDS+=("$RUN")
  WINDOW=$(find_window "$TROVAK_TITLE" "$RUN") ||
    fail "$name: no window ($(head -c 300 "$WORK/$name.err"))"
}

running() { kill -0 "$RUN" 2> /dev/null; }
exists() { [ -e "$WORK/$1" ]; }
count() { find "$WORK/$1" -name "$2-*.png" | wc -l; }
at_least() { [ "$(count "$1" "$2")" -ge "$3" ]; }
latest() { printf '%s/%s/%s-%05d.png' "$WORK" "$1" "$2" "$(count "$1" "$2")"; }

# text_screen NAME N: waits for the Nth text screen; it is in the window as
# the headless capture has it, both as read back and as the X server shows it.
text_screen() {
  local name=$1 picture
  picture=$(printf 'text-%05d.png' "$2")
  wait_until exists "$name.win/$picture" || fail "$name: no text screen $2 ($(head -c 300 "$WORK/$name.err"))"
  running || fail "$name: the run ended at text screen $2 ($(head -c 300 "$WORK/$name.err"))"
  "$FRAMEDIFF" --scaled "$TEXT" "$WORK/$name/$picture" "$WORK/$name.win/$picture" > "$WORK/diff" ||
    { head -5 "$WORK/diff" >&2; fail "$name: text screen $2 differs in the window"; }
  expect_x_shows "$WINDOW" "$TEXT" "$WORK/$name/$picture" "$name"
}

# finish NAME STATUS: waits for the run and checks its status.
finish() {
  local status=0
  wait "$RUN" || status=$?
  [ "$status" -eq "$2" ] || fail "$1: exit status $status, expected $2 ($(head -c 300 "$WORK/$1.err"))"
}

# headless_transcript NAME KEYS: what a headless run with the key script says.
headless_transcript() {
  printf '%b' "$2" > "$WORK/$1.keys"
  (cd "$WORK" && "$TROVAK" --headless --keys "$1.keys" scene.asc 5 > "$1.expected" 2> /dev/null < /dev/null) || true
}

same_transcript() {
  local cmp=(sed -E 's/^Time taken = [ 0-9]*[0-9]\.[0-9][0-9] seconds$/Time taken = */')
  "${cmp[@]}" "$WORK/$1.out" > "$WORK/$1.out.cmp"
  "${cmp[@]}" "$WORK/$2.expected" > "$WORK/$2.expected.cmp"
  cmp -s "$WORK/$1.out.cmp" "$WORK/$2.expected.cmp" ||
    { diff "$WORK/$1.out.cmp" "$WORK/$2.expected.cmp" | head -10 >&2; fail "$1: standard output differs"; }
  [ ! -s "$WORK/$1.err" ] || fail "$1: standard error says $(head -c 300 "$WORK/$1.err")"
}

# Keys typed into the window pass the two screens and choose 320 x 200 x 256;
# Right held turns the scene; Esc held ends the viewer.
start_run run
text_screen run 1
xdotool windowfocus --sync "$WINDOW"
xdotool key space
text_screen run 2
xdotool key space
text_screen run 3
xdotool key 1
wait_until at_least run frame 2 || fail "run: the viewer shows no frames"
first=$(latest run frame)
xdotool keydown Right
wait_until at_least run frame $(($(count run frame) + 5)) || fail "run: no frames while turning"
xdotool keyup Right
wait_until at_least run frame $(($(count run frame) + 3)) || fail "run: no frames after turning"
"$FRAMEDIFF" "$first" "$(latest run frame)" > /dev/null && fail "run: Right did not turn the scene"
expect_x_shows "$WINDOW" "$FRAME" "$(latest run frame)" "run"
xdotool keydown Escape
wait_until grep -q '^Time taken' "$WORK/run.out" || fail "run: Esc did not end the viewer"
xdotool keyup Escape

# The closing screen stays until a key.
wait_until titled "$WINDOW" '^trovak - scene\.asc - Press a key to close$' ||
  fail "run: the window does not ask for a key to close"
text_screen run 4
xdotool key shift  # a modifier alone is no key: the window is still there
sleep 0.5          # a moment later (what is tested is that nothing happens)
running || fail "run: Shift closed the window"
xdotool key space
finish run 0
headless_transcript run 'type "  1"\nframe 3\npress Esc\n'
same_transcript run run

# Closing the window at the counts screen ends the run at once: status 0,
# the transcript up to "Press a key...", nothing on standard error.
if can_send_close; then
  start_run close
  text_screen close 1
  send_close "$WINDOW" || fail "close: the message was not sent"
  finish close 0
  headless_transcript close ''
  same_transcript close close

  # The menu's exit, then the close button while the last screen is kept.
  start_run menu
  text_screen menu 1
  xdotool windowfocus --sync "$WINDOW"
  xdotool key space
  text_screen menu 2
  xdotool key space
  text_screen menu 3
  xdotool key 5
  wait_until titled "$WINDOW" 'Press a key to close$' ||
    fail "menu: the window does not ask for a key to close"
  send_close "$WINDOW" || fail "menu: the message was not sent"
  finish menu 0
  headless_transcript menu 'type "  5"\n'
  same_transcript menu menu
else
  echo "$SCRIPT_NAME: no python3 with libX11 to send the close message; close not tested"
fi

# A key script's waits: its keys come 1.5 s and then 1 s later, and its
# last wait keeps the closing screen up; then the window closes by itself.
printf 'wait 1500\ntype " "\nwait 1000\ntype " 5"\nwait 1000\n' > "$WORK/waits.keys"
started=$(date +%s%N)
start_run waits --keys waits.keys
wait_until exists waits.win/text-00002.png || fail "waits: no help screen"
second=$(date +%s%N)
finish waits 0
ended=$(date +%s%N)
[ $(((second - started) / 1000000)) -ge 1500 ] ||
  fail "waits: the help screen came $(((second - started) / 1000000)) ms after the start"
[ $(((ended - started) / 1000000)) -ge 3500 ] ||
  fail "waits: the run ended $(((ended - started) / 1000000)) ms after the start"
# Headless the same script's waits take no time.
headless_transcript waits "$(cat "$WORK/waits.keys")"
same_transcript waits waits
echo "$SCRIPT_NAME: ok"
