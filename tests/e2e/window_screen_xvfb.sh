#!/usr/bin/env bash
# The window as a monitor, under Xvfb with no window manager: what the X
# server shows is the headless frame placed as --scale integer places it, in
# the window, after Alt+Enter (full screen: the window covers the screen and
# the whole picture follows), after Alt+Enter again, and in a window resized
# by another client; F12 says where it wrote the screenshot; --fullscreen
# starts full screen. Then Alt+Enter with a window manager (openbox), which
# takes SDL's request. Screen 1600 x 1200; the integer window opens as large
# (it holds 320 x 200 at 5 x 6) and is then made 960 x 720 at (320, 240).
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

# start_viewer NAME: the interactive viewer on 320 x 200 x 256 (the text
# screens' keys come through a pipe); headless frames in $WORK/NAME. The
# process is VIEWER, its window WINDOW.
start_viewer() {
  (cd "$WORK" && exec timeout 120 "$TROVAK" --scale integer --fps 30 --close-at-end \
    --capture "$1" scene.asc 5 < <(printf '  1') > "$1.out" 2> "$1.err") &
  VIEWER=$!
  CHILD_PIDS+=("$VIEWER")
  WINDOW=$(find_window "$TROVAK_TITLE" "$VIEWER") ||
    fail "$1: no window ($(head -c 300 "$WORK/$1.err"))"
  wait_until at_least "$1" 2 || fail "$1: the viewer shows no frames ($(head -c 300 "$WORK/$1.err"))"
  xdotool windowfocus --sync "$WINDOW"
}

# end_viewer NAME: Esc held until the run ends with status 0.
end_viewer() {
  local status=0
  xdotool keydown Escape
  wait "$VIEWER" || status=$?
  xdotool keyup Escape
  [ "$status" -eq 0 ] || fail "$1: exit status $status ($(head -c 300 "$WORK/$1.err"))"
}

start_viewer shown
expect_geometry "integer window" "0 0 1600 1200"
expect_x_shows "$WINDOW" 0,0,5,6 "$(latest shown)" "integer window"
xdotool windowmove "$WINDOW" 320 240 windowsize "$WINDOW" 960 720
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
wait_until grep -qxF "$said" "$WORK/shown.err" || fail "F12: standard error says '$(cat "$WORK/shown.err")'"
same_frames "$WORK/trovak-shot-001.png" "$(latest shown)"
end_viewer shown

# --fullscreen from the start: the counts screen covers the screen, at 4:3
# (aspect scaling), and what the window read back is what the X server shows.
(cd "$WORK" && exec timeout 120 "$TROVAK" --fullscreen --window-capture full \
  scene.asc 5 < /dev/null > full.out 2> full.err) &
RUN=$!
CHILD_PIDS+=("$RUN")
WINDOW=$(find_window "$TROVAK_TITLE" "$RUN") ||
  fail "--fullscreen: no window ($(head -c 300 "$WORK/full.err"))"
expect_geometry "--fullscreen" "0 0 1600 1200"
wait_until [ -e "$WORK/full/text-00001.png" ] || fail "--fullscreen: no counts screen"
expect_x_shows "$WINDOW" 0,0,1,1 "$WORK/full/text-00001.png" "--fullscreen"
kill "$RUN"
wait "$RUN" 2> /dev/null || true

# With a window manager, which places the window and takes the full screen.
if command -v openbox > /dev/null; then
  openbox > "$WORK/openbox.log" 2>&1 &
  CHILD_PIDS+=($!)
  # Ready once it names its check window on the root (EWMH).
  wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id'; }
  wait_until wm_ready || fail "openbox did not start: $(cat "$WORK/openbox.log")"
  start_viewer managed
  sized() { [ "$(window_geometry "$WINDOW" | cut -d' ' -f3-)" = "$1" ]; }
  xdotool windowsize "$WINDOW" 960 720
  wait_until sized "960 720" || fail "managed: the window is $(window_geometry "$WINDOW")"
  expect_x_shows "$WINDOW" 0,60,3,3 "$(latest managed)" managed
  xdotool key alt+Return
  expect_geometry "managed full screen" "0 0 1600 1200"
  expect_x_shows "$WINDOW" 0,0,5,6 "$(latest managed)" "managed full screen"
  xdotool key alt+Return
  wait_until sized "960 720" || fail "managed: back at $(window_geometry "$WINDOW")"
  expect_x_shows "$WINDOW" 0,60,3,3 "$(latest managed)" "managed, back in the window"
  end_viewer managed
else
  echo "$SCRIPT_NAME: openbox is not installed; full screen with a window manager not tested"
fi
echo "$SCRIPT_NAME: ok"
