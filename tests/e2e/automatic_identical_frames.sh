#!/usr/bin/env bash
# Angles (0, 0, 0): the run draws its full 500 frames, all the same. Angles
# (360, -360, 720) turn nothing either: their frames are those of (0, 0, 0).
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.bash" "$@"

key_script "$WORK/keys" "ab1"
run_in "$SAMPLES" --keys "$WORK/keys" --capture "$WORK/still" small.asc 5 0 0 0
expect_status 0
count=$(find "$WORK/still" -name 'frame-*.png' | wc -l)
[ "$count" -eq 500 ] || fail "$count frames, expected 500"
same_frames "$WORK/still/frame-00001.png" "$WORK/still/frame-00500.png"
for frame in "$WORK"/still/frame-*.png; do
  cmp -s "$frame" "$WORK/still/frame-00001.png" || same_frames "$frame" "$WORK/still/frame-00001.png"
done

key_script "$WORK/keys" "ab1" 5
run_in "$SAMPLES" --keys "$WORK/keys" --capture "$WORK/whole" small.asc 5 360 -360 720
expect_status 0
for n in 00001 00005; do same_frames "$WORK/whole/frame-$n.png" "$WORK/still/frame-00001.png"; done

# One degree a frame does turn the scene.
key_script "$WORK/keys" "ab1" 2
run_in "$SAMPLES" --keys "$WORK/keys" --capture "$WORK/turning" small.asc 5 1 0 0
different_frames "$WORK/turning/frame-00002.png" "$WORK/still/frame-00001.png"
