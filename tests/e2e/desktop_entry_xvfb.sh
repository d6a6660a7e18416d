#!/usr/bin/env bash
# The desktop entry launched as a desktop launches it (gio launch, the
# scene as %f), from a folder that is not the scene's, with no terminal:
# the window opens, the files beside the scene are found (textures.dat and
# its images), F12 writes into the XDG pictures folder and nowhere else, and
# the run ends when its window is done with.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.bash" "$@"
require_tools Xvfb xdotool ffmpeg gio
if ! grep -q -- '--screenshots' <<< "$("$TROVAK" --help)"; then
  echo "$SCRIPT_NAME: this trovak has no --screenshots, which the desktop entry uses; skipped"
  exit 0
fi
start_xvfb

entry=$ROOT/desktop/trovak.desktop
mkdir -p "$WORK/elsewhere" "$WORK/home/.config" "$WORK/home/Pictures"
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config
echo 'XDG_PICTURES_DIR="$HOME/Pictures"' > "$XDG_CONFIG_HOME/user-dirs.dirs"
cp -r "$SAMPLES" "$WORK/scenes"  # the scene's folder, watched for stray files
before=$(ls -A "$WORK/scenes")

# gio starts the program and returns; the program writes where gio's
# standard output and error go.
(cd "$WORK/elsewhere" && PATH=$BUILD:$PATH timeout 60 gio launch "$entry" "$WORK/scenes/textured.asc" \
  > "$WORK/run.out" 2> "$WORK/run.err" < /dev/null) || fail "gio launch: $(cat "$WORK/run.err")"
WINDOW=$(find_window '^trovak') || fail "no window ($(head -c 300 "$WORK/run.err"))"
RUN=$(xdotool getwindowpid "$WINDOW") || fail "the window names no process"
CHILD_PIDS+=("$RUN")
running() { kill -0 "$RUN" 2> /dev/null; }

wait_until grep -q '^Press a key' "$WORK/run.out" || fail "no counts screen: $(head -c 300 "$WORK/run.out")"
grep -q '^Loaded CHECKER.TGA$' "$WORK/run.out" || fail "the scene's textures were not loaded: $(cat "$WORK/run.out")"
xdotool windowfocus --sync "$WINDOW"
xdotool key space
sleep 0.3
xdotool key space
sleep 0.3
xdotool key 3
wait_until grep -q '^Installing alternative keyboard handler' "$WORK/run.out" || fail "no graphics mode"
sleep 0.5
xdotool key F12
shots() { [ -n "$(find "$WORK/home/Pictures" -name '*.png')" ]; }
wait_until shots || fail "F12 wrote nothing into the pictures folder ($(head -c 300 "$WORK/run.err"))"
x_screenshot "$WINDOW" "$WORK/window.png"
if [ -n "${TROVAK_KEEP_SHOTS:-}" ]; then
  cp "$WORK/window.png" "$WORK"/home/Pictures/*.png "$TROVAK_KEEP_SHOTS" 2> /dev/null || true
fi
# Held until the viewer ends: it reads the keys held at the start of each
# frame, and a tap may come and go between two.
xdotool keydown Escape
wait_until grep -q '^Time taken' "$WORK/run.out" || fail "Esc did not end the viewer"
xdotool keyup Escape
wait_until xdotool search --name 'Press a key to close' > /dev/null || fail "no closing screen"
xdotool key space
wait_until eval '! running' || fail "the window stayed after a key at the closing screen"

[ "$(ls -A "$WORK/scenes")" = "$before" ] || fail "files appeared beside the scene: $(ls -A "$WORK/scenes")"
[ -z "$(ls -A "$WORK/elsewhere")" ] || fail "files appeared where it was started: $(ls -A "$WORK/elsewhere")"
! grep -q 'Error opening' "$WORK/run.out" || fail "$(grep 'Error opening' "$WORK/run.out")"
echo "desktop entry: ok"
