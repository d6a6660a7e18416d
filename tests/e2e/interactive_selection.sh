#!/usr/bin/env bash
# The interactive viewer's selections and steps, driven by key scripts and seen
# in the captured frames and the trace: the whole scene moves at start, O takes
# the farthest object, L steps through three lights with a marker of colour
# 255, the step grows and shrinks past 0, the origin and target beeps sound
# once per held frame, and Ctrl shuts Esc out.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.bash" "$@"

# Two square plates facing the eye: "Near" on the left at depth 1024, listed
# first, and "Far" on the right at depth 1424. Three lights above them, in
# front of the eye. The file gives world (x, y, z) as X: x  Y: z  Z: y.
plate() {  # name x0 x1 y0 y1 z
  cat <<ASC
Named object: "$1"
Tri-mesh, Vertices: 4     Faces: 2
Vertex list:
Vertex 0:  X: $2     Y: $6     Z: $4
Vertex 1:  X: $3     Y: $6     Z: $4
Vertex 2:  X: $2     Y: $6     Z: $5
Vertex 3:  X: $3     Y: $6     Z: $5
Face list:
Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1
Face 1:    A:3 B:2 C:1 AB:1 BC:1 CA:1
ASC
}
{
  plate Near -260 -140 -160 -40 0
  plate Far 180 340 -200 -40 400
  for x in -100 0 100; do
    printf 'Direct light\nPosition:  X: %s     Y: -512     Z: 50\n' "$x"
  done
} > "$WORK/plates.asc"

# run NAME: the plates in shading mode 3 at 320 x 200 x 256 with the frame
# events of $WORK/NAME.keys; frames in $WORK/NAME/, trace in $WORK/NAME.trace.
run() {
  { echo 'type "ab1"'; cat "$WORK/$1.keys"; } > "$WORK/$1.script"
  run_in "$WORK" --keys "$WORK/$1.script" --trace "$WORK/$1.trace" --capture "$WORK/$1" plates.asc 3
  expect_status 0
}
frame() { printf '%s/%s/frame-%05d.png' "$WORK" "$1" "$2"; }
# changed_columns A B: the first and last column of the pixels that differ.
changed_columns() { "$FRAMEDIFF" --bounds "$1" "$2" | awk '{ print $1, $3 }' || true; }
# pixels A B: the differing pixels, "x,y: AAAAAA BBBBBB" a line.
pixels() { "$FRAMEDIFF" "$1" "$2" | grep -E '^[0-9]+,[0-9]+:' || true; }
# The lines of the trace while the viewer's keyboard handler is installed.
loop_trace() { sed -n '/^vector 9 set$/,/^vector 9 set$/p' "$WORK/$1.trace" | grep -v '^key '; }

# At start the whole scene is selected: Alt + Right moves both plates.
printf 'frame 1\npress Alt Right\nframe 4\nrelease Right Alt\nframe 5\npress Esc\n' > "$WORK/scene.keys"
run scene
read -r low high <<< "$(changed_columns "$(frame scene 1)" "$(frame scene 4)")"
[ "$low" -lt 160 ] && [ "$high" -ge 160 ] || fail "scene: changed columns $low to $high"

# O after the first frame takes the farthest object, the second in the file:
# only the right-hand plate moves.
printf 'frame 2\ntap O\nframe 3\npress Alt Right\nframe 6\nrelease Right Alt\nframe 7\npress Esc\n' > "$WORK/object.keys"
run object
read -r low high <<< "$(changed_columns "$(frame object 2)" "$(frame object 6)")"
[ "$low" -ge 160 ] || fail "object: changed columns $low to $high"

# L four times: lights 0, 1, 2, then 0 again, each marked by one pixel of
# colour 255 (red 63 in the start-up ramp) where it projects: columns 110,
# 160 and 210 of row 75.
printf 'frame 2\ntap L\nframe 4\ntap L\nframe 6\ntap L\nframe 8\ntap L\nframe 10\npress Esc\n' > "$WORK/light.keys"
run light
for check in "3 110" "5 160" "7 210" "9 110"; do
  read -r n column <<< "$check"
  marker=$(pixels "$(frame light 1)" "$(frame light "$n")")
  [ "$marker" = "$column,75: 000000 FF0000" ] || fail "light: frame $n shows '$marker'"
done

# Keypad plus held for ten frames makes the step 14: one frame of Alt + Right
# then moves the scene as far as two frames at step 7 (plus held three frames).
printf 'frame 1\npress KpPlus\nframe 11\nrelease KpPlus\npress Alt Right\nframe 12\nrelease Right Alt\nframe 13\npress Esc\n' > "$WORK/plus10.keys"
printf 'frame 1\npress KpPlus\nframe 4\nrelease KpPlus\npress Alt Right\nframe 6\nrelease Right Alt\nframe 13\npress Esc\n' > "$WORK/plus3.keys"
run plus10
run plus3
same_frames "$(frame plus10 12)" "$(frame plus3 12)"
different_frames "$(frame plus10 1)" "$(frame plus10 12)"

# Keypad minus held for five frames makes the step -1: four frames of
# Alt + Right then move the scene left, as one frame of Alt + Left at step 4.
printf 'frame 1\npress KpMinus\nframe 6\nrelease KpMinus\npress Alt Right\nframe 10\nrelease Right Alt\nframe 11\npress Esc\n' > "$WORK/minus.keys"
printf 'frame 6\npress Alt Left\nframe 7\nrelease Left Alt\nframe 11\npress Esc\n' > "$WORK/left.keys"
run minus
run left
same_frames "$(frame minus 10)" "$(frame left 10)"
different_frames "$(frame minus 1)" "$(frame minus 10)"

# Shift + O held for three frames beeps at 3500 Hz in each; Shift + C held for
# two frames at 700 Hz in each.
printf 'frame 2\npress LShift O\nframe 5\nrelease O\npress C\nframe 7\nrelease C LShift\nframe 8\npress Esc\n' > "$WORK/beeps.keys"
run beeps
[ "$(loop_trace beeps | grep -c '^sound 3500$')" -eq 3 ] || fail "beeps: $(loop_trace beeps | grep -c '^sound 3500$') at 3500 Hz"
[ "$(loop_trace beeps | grep -c '^sound 700$')" -eq 2 ] || fail "beeps: $(loop_trace beeps | grep -c '^sound 700$') at 700 Hz"
[ "$(loop_trace beeps | grep -c '^delay 100$')" -eq 5 ] || fail "beeps: not 100 ms each"

# Esc with Ctrl held is ignored until Ctrl is released.
printf 'frame 1\npress Ctrl Esc\nframe 5\nrelease Ctrl\n' > "$WORK/ctrl.keys"
run ctrl
[ "$(loop_trace ctrl | grep -c '^show$')" -eq 4 ] || fail "ctrl: $(loop_trace ctrl | grep -c '^show$') frames shown"
