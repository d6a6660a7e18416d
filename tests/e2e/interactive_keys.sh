#!/usr/bin/env bash
# The interactive viewer driven by key scripts: the keyboard handler around the
# loop, Esc shut out while Alt is held, grey arrows acting as the keypad ones,
# the camera-target beep, and palettes loaded only for the modes that have one.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.bash" "$@"

cp "$SAMPLES/scene.asc" "$WORK/"

# interactive NAME: runs scene.asc in the 320 x 200 x 256 mode with the key
# script $WORK/NAME.keys (frame events only; the text screens and the menu are
# typed first); trace in $WORK/NAME.trace, frames in $WORK/NAME/.
interactive() {
  { echo 'type "ab1"'; cat "$WORK/$1.keys"; } > "$WORK/$1.script"
  run_in "$WORK" --keys "$WORK/$1.script" --trace "$WORK/$1.trace" --capture "$WORK/$1" scene.asc 5
  expect_status 0
  grep -v '^key ' "$WORK/$1.trace" > "$WORK/$1.events"
}
shows() { grep -c '^show$' "$WORK/$1.events" || true; }
# Trace events between the handler's installation and its removal.
loop_events() { sed -n '/^vector 9 set$/,/^vector 9 set$/p' "$WORK/$1.events"; }

# Esc alone in frame 3: two frames, the handler's lines just after the menu.
printf 'frame 3\npress Esc\n' > "$WORK/quit.keys"
interactive quit
[ "$(shows quit)" -eq 2 ] || fail "quit: $(shows quit) frames shown"
grep -A1 -x 'Installing alternative keyboard handler' "$WORK/stdout" | tail -1 |
  grep -qx 'Re-installed old keyboard handler' || fail "quit: handler lines"
[ "$(loop_events quit | tr '\n' ' ')" = "vector 9 set show show vector 9 set " ] ||
  fail "quit: loop events $(loop_events quit | tr '\n' ' ')"

# Alt held with Esc from frame 1: the loop runs on until Alt is released.
printf 'frame 1\npress Alt Esc\nframe 4\nrelease Alt\n' > "$WORK/alt.keys"
interactive alt
[ "$(shows alt)" -eq 3 ] || fail "alt: $(shows alt) frames shown"

# The grey Up key (0xE0 0x48) moves the scene as the keypad Up does.
printf 'frame 1\npress Up\nframe 4\nrelease Up\nframe 5\npress Esc\n' > "$WORK/up.keys"
printf 'frame 1\npress GreyUp\nframe 4\nrelease GreyUp\nframe 5\npress Esc\n' > "$WORK/grey.keys"
interactive up
interactive grey
same_frames "$WORK/up/frame-00004.png" "$WORK/grey/frame-00004.png"
different_frames "$WORK/up/frame-00001.png" "$WORK/up/frame-00004.png"

# Shift + C beeps at 700 Hz for 100 ms in the frame that selects the target.
printf 'frame 2\npress LShift C\nframe 3\nrelease LShift C\npress Esc\n' > "$WORK/target.keys"
interactive target
[ "$(loop_events target | tr '\n' ' ')" = \
  "vector 9 set show sound 700 delay 100 nosound show vector 9 set " ] ||
  fail "target: loop events $(loop_events target | tr '\n' ' ')"

# "1" loads the grey ramp, "3" keeps the palette, "9" on a scene read without
# textures changes nothing.
for digit in 1 3 9; do
  printf 'frame 2\npress %s\nframe 3\nrelease %s\npress Esc\n' "$digit" "$digit" > "$WORK/d$digit.keys"
  interactive "d$digit"
done
[ "$(loop_events d1 | grep -c '^dac')" -eq 1 ] || fail "1: no palette upload"
[ "$(loop_events d3 | grep -c '^dac')" -eq 0 ] || fail "3: the palette was loaded"
[ "$(loop_events d9 | grep -c '^dac')" -eq 0 ] || fail "9: the palette was loaded"
different_frames "$WORK/d1/frame-00001.png" "$WORK/d1/frame-00002.png"
same_frames "$WORK/d9/frame-00001.png" "$WORK/d9/frame-00002.png"

# A scene read with textures: "0" switches to full-brightness texturing and
# loads the texture's palette again.
cp "$SAMPLES/textured.asc" "$SAMPLES/textures.dat" "$SAMPLES"/*.TGA "$SAMPLES/CHECKER.dat" "$WORK/"
printf 'frame 2\npress 0\nframe 3\nrelease 0\npress Esc\n' > "$WORK/d0.keys"
{ echo 'type "ab1"'; cat "$WORK/d0.keys"; } > "$WORK/d0.script"
run_in "$WORK" --keys "$WORK/d0.script" --trace "$WORK/d0.trace" --capture "$WORK/d0" textured.asc
expect_status 0
grep -v '^key ' "$WORK/d0.trace" > "$WORK/d0.events"
[ "$(loop_events d0 | grep -c '^dac')" -eq 1 ] || fail "0: no texture palette upload"
different_frames "$WORK/d0/frame-00001.png" "$WORK/d0/frame-00002.png"
