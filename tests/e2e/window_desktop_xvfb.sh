#!/usr/bin/env bash
# The window as a person uses it, under Xvfb with no window manager: the
# title names the scene and the screen mode, and for a while where F12 wrote
# (--screenshots pictures: the pictures folder that xdg-user-dirs names in
# the home); --scale integer shows the text screen at 2 x 3 and 320 x 200 at
# 5 x 6 in the window it opens; a scene dropped on the closing screen (XDND,
# as a file manager drops it) runs next in the same window, with the same
# command line (with --in-scene-folder in the new scene's folder); a drag
# whose source window vanishes at once does no harm.
# What the X server shows is kept in the build's window-screenshots/.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.bash" "$@"
require_tools Xvfb xdotool ffmpeg python3
start_xvfb
cp "$SAMPLES/scene.asc" "$SAMPLES/textures.dat" "$WORK/"
write_tiny_scene "$WORK/tiny.asc"
mkdir "$WORK/other"
write_tiny_scene "$WORK/other/tiny.asc"  # no textures.dat beside it
cd "$WORK"
mkdir -p home/.config shots "$BUILD/window-screenshots"
printf 'XDG_PICTURES_DIR="$HOME/Bilder"\n' > home/.config/user-dirs.dirs

count() { find "$WORK/run" -name "$1-*.png" 2> /dev/null | wc -l; }
at_least() { [ "$(count "$1")" -ge "$2" ]; }
latest() { printf '%s/run/%s-%05d.png' "$WORK" "$1" "$(count "$1")"; }
said() { grep -qF "$1" run.out; }

# expect_title PATTERN WHAT: waits until the window's title matches.
expect_title() {
  wait_until titled "$WINDOW" "$1" || fail "$2: the title is '$(window_name "$WINDOW")'"
}

# Started from another folder than the pictures' and the scene's, shading 9:
# textures.dat is found beside the scene.
(cd shots && HOME="$WORK/home" XDG_CONFIG_HOME='' exec timeout 120 "$TROVAK" --in-scene-folder \
  --scale integer --fps 30 --capture ../run --screenshots pictures ../scene.asc 9 \
  < /dev/null > ../run.out 2> ../run.err) &
RUN=$!
CHILD_PIDS+=("$RUN")
WINDOW=$(find_window "$TROVAK_TITLE" "$RUN") || fail "no window ($(head -c 300 run.err))"

# The counts screen: the scene's name alone, and 2 x 3 in the integer window.
expect_title '^trovak - scene\.asc$' "counts screen"
wait_until at_least text 1 || fail "no counts screen"
expect_x_shows "$WINDOW" 80,0,2,3 "$WORK/run/text-00001.png" "counts screen at 2 x 3"
x_screenshot "$WINDOW" "$BUILD/window-screenshots/integer-text-2x3.png"

# 320 x 200 x 16M: the mode in the title, and 5 x 6.
xdotool windowfocus --sync "$WINDOW"
xdotool key space
wait_until said 'Rendering modes:' || fail "no help screen"
xdotool key space
wait_until said '[5] Exit' || fail "no menu"
xdotool key 2
expect_title '^trovak - scene\.asc - 320x200x16M$' "320 x 200 x 16M"
wait_until at_least frame 2 || fail "no frames"
expect_x_shows "$WINDOW" 0,0,5,6 "$(latest frame)" "320 x 200 at 5 x 6"
x_screenshot "$WINDOW" "$BUILD/window-screenshots/integer-320x200-5x6.png"

# F12: where it went, on standard error and in the title for a few seconds.
shot="$WORK/home/Bilder/trovak-shot-001.png"
xdotool key F12
wait_until grep -qxF "trovak: screenshot written to $shot" run.err ||
  fail "F12: standard error says '$(cat run.err)'"
same_frames "$shot" "$(latest frame)"
expect_title "^trovak - scene\\.asc - 320x200x16M - Screenshot written to $shot\$" "F12"
expect_title '^trovak - scene\.asc - 320x200x16M$' "after F12"
[ -z "$(ls shots)" ] || fail "F12 wrote into the start folder: $(ls shots)"

# The closing screen keeps its place in the title.
xdotool keydown Escape
expect_title '^trovak - scene\.asc - Press a key to close$' "closing screen"
xdotool keyup Escape

# A drag whose source window goes away before the window answers it.
python3 "$HERE/xdnd_drop.py" --vanish "$WINDOW" || fail "the vanishing drag did not start"
sleep 0.5
kill -0 "$RUN" 2> /dev/null || fail "a vanished drag ended the run: $(head -c 300 run.err)"

# A scene dropped on it runs next in the same window, with shading 9, in its
# own folder: there is no textures.dat there.
python3 "$HERE/xdnd_drop.py" "$WINDOW" "$WORK/other/tiny.asc" || fail "the drop was not taken"
expect_title '^trovak - tiny\.asc - Press a key to close$' "dropped scene without textures.dat"
wait_until said 'Error opening file TEXTURES.DAT' || fail "the dropped scene's folder was not used"

# And again, beside textures.dat.
texts=$(count text)
python3 "$HERE/xdnd_drop.py" "$WINDOW" "$WORK/tiny.asc" || fail "the second drop was not taken"
expect_title '^trovak - tiny\.asc$' "dropped scene"
wait_until said "Loading tiny.asc..." || fail "the dropped scene was not loaded: $(tail -3 run.out)"
[ "$(find_window "$TROVAK_TITLE" "$RUN")" = "$WINDOW" ] || fail "the dropped scene runs in another window"
wait_until at_least text $((texts + 1)) || fail "no counts screen of the dropped scene"
expect_x_shows "$WINDOW" 80,0,2,3 "$(latest text)" "the dropped scene's counts screen"
xdotool key space
wait_until said 'Rendering modes:' || fail "no help screen of the dropped scene"
xdotool key space
xdotool key 3
expect_title '^trovak - tiny\.asc - 640x480x256$' "the dropped scene in 640 x 480 x 256"
xdotool keydown Escape
expect_title '^trovak - tiny\.asc - Press a key to close$' "the dropped scene's closing screen"
xdotool keyup Escape
xdotool key space
status=0
wait "$RUN" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status ($(head -c 300 run.err))"
[ "$(grep -c '^Time taken' run.out)" -eq 2 ] || fail "not two runs: $(grep -c '^Time taken' run.out)"
[ "$(grep -cv '^trovak: screenshot written to ' run.err)" -eq 0 ] ||
  fail "standard error says $(head -c 300 run.err)"
echo "$SCRIPT_NAME: ok"
