#!/usr/bin/env bash
# The window as a monitor, under Xvfb with no window manager: what the X
# server shows is the headless frame placed as --scale integer places it, in
# the window, after Alt+Enter (full screen: the window covers the screen and
# the whole picture follows), after Alt+Enter again, and in a window resized
# by another client; F12 says where it wrote the screenshot; --fullscreen
# starts full screen. Screen 1600 x 1200, window 960 x 720 at (320, 240).
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.bash" "$@"
require_tools Xvfb xdotool ffmpeg
start_xvfb
cp "$SAMPLES/scene.asc" "$WORK/"

count() { find "$WORK/$1" -name 'frame-*.png' 2> /dev/null | wc -l; }
at_least() { [ "$(count "$1")" -ge "$2" ]; }
latest() { printf '%s/%s/frame-%05d.png' "$WORK" "$1" "$(count "$1")"; }
placed_at() { [ "$(window_geometry "$WINDOW")" = "$1" ]; }

# expect_geometry WHAT "X Y WIDTH HEIGHT": waits until the window is there.
expect_geometry() {
  wait_until placed_at "$2" || fail "$1: the window is at $(window_geometry "$WINDOW"), not $2"
}

# The interactive viewer on 320 x 200 x 256 (the text screens' keys come
# through a pipe); headless frames in $WORK/shown.
(cd "$WORK" && exec timeout 120 "$TROVAK" --scale integer --fps 30 --close-at-end \
  --capture shown scene.asc 5 < <(printf '  1') > view.out 2> view.err) &
VIEWER=$!
CHILD_PIDS+=("$VIEWER")
WINDOW=$(timeout 60 xdotool search --sync --onlyvisible --name '^trovak$' | head -1) ||
  fail "no window ($(head -c 300 "$WORK/view.err"))"
wait_until at_least shown 2 || fail "the viewer shows no frames ($(head -c 300 "$WORK/view.err"))"
xdotool windowfocus --sync "$WINDOW"
expect_geometry windowed "320 240 960 720"
expect_x_shows "$WINDOW" 0,60,3,3 "$(latest shown)" windowed

xdotool key alt+Return
expect_geometry "full screen" "0 0 1600 1200"
expect_x_shows "$WINDOW" 0,0,5,6 "$(latest shown)" "full screen"

xdotool key alt+Return
expect_geometry "back in the window" "320 240 960 720"
expect_x_shows "$WINDOW" 0,60,3,3 "$(latest shown)" "back in the window"

# Moved and resized from outside: 4 x 5 is the nearest 4:3 in whole multiples.
xdotool windowmove "$WINDOW" 0 0 windowsize "$WINDOW" 1440 1200
expect_geometry resized "0 0 1440 1200"
expect_x_shows "$WINDOW" 80,100,4,5 "$(latest shown)" resized

# F12: the screenshot of the display, and where it went.
xdotool windowfocus --sync "$WINDOW"
xdotool key F12
said="trovak: screenshot written to $WORK/trovak-shot-001.png"
wait_until grep -qxF "$said" "$WORK/view.err" || fail "F12: standard error says '$(cat "$WORK/view.err")'"
same_frames "$WORK/trovak-shot-001.png" "$(latest shown)"

xdotool keydown Escape
status=0
wait "$VIEWER" || status=$?
xdotool keyup Escape
[ "$status" -eq 0 ] || fail "viewer: exit status $status ($(head -c 300 "$WORK/view.err"))"

# --fullscreen from the start: the counts screen covers the screen, at 4:3
# (aspect scaling), and what the window read back is what the X server shows.
(cd "$WORK" && exec timeout 120 "$TROVAK" --fullscreen --window-capture full \
  scene.asc 5 < /dev/null > full.out 2> full.err) &
RUN=$!
CHILD_PIDS+=("$RUN")
WINDOW=$(timeout 60 xdotool search --sync --onlyvisible --name '^trovak$' | head -1) ||
  fail "--fullscreen: no window ($(head -c 300 "$WORK/full.err"))"
expect_geometry "--fullscreen" "0 0 1600 1200"
wait_until [ -e "$WORK/full/text-00001.png" ] || fail "--fullscreen: no counts screen"
expect_x_shows "$WINDOW" 0,0,1,1 "$WORK/full/text-00001.png" "--fullscreen"
kill "$RUN"
echo "$SCRIPT_NAME: ok"
