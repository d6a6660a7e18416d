#!/usr/bin/env bash
# Frames drawn by several threads against frames drawn by one, in every screen
# mode and the drawing shading modes, on the small sample scene and on a ring
# of a few thousand faces: the frames, the trace and standard output are the
# same, and so is a viewer run with a marker and motion.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.bash" "$@"

cp "$SAMPLES"/*.TGA "$SAMPLES"/*.dat "$SAMPLES/small.asc" "$WORK/"
"$BUILD/make_samples" --large "$WORK/ring.asc" 3000 --mapped > /dev/null

# run_with THREADS NAME ARGS...: a run in $WORK with its frames in
# $WORK/NAME-THREADS, its trace and standard output beside them.
run_with() {
  local threads=$1 name=$2
  shift 2
  rm -rf "$WORK/$name-$threads"
  run_in "$WORK" --threads "$threads" --keys "$WORK/keys" --capture "$WORK/$name-$threads" \
    --trace "$WORK/$name-$threads.trace" "$@"
  expect_status 0
  mv "$WORK/stdout" "$WORK/$name-$threads.stdout"
}

# compare NAME: the runs with 1 and 7 threads agree.
compare() {
  local name=$1
  cmp -s "$WORK/$name-1.trace" "$WORK/$name-7.trace" || fail "$name: the traces differ"
  sed 's/^Time taken = .*//' "$WORK/$name-1.stdout" > "$WORK/one.txt"
  sed 's/^Time taken = .*//' "$WORK/$name-7.stdout" > "$WORK/seven.txt"
  cmp -s "$WORK/one.txt" "$WORK/seven.txt" || fail "$name: standard output differs"
  local frames
  frames=$(find "$WORK/$name-1" -name 'frame-*.png' | wc -l)
  [ "$frames" -gt 0 ] || fail "$name: no frames"
  for frame in "$WORK/$name-1"/frame-*.png; do
    same_frames "$frame" "$WORK/$name-7/$(basename "$frame")"
  done
}

for scene in small ring; do
  for screen in 1 2 3 4; do
    for shading in 1 2 3 5 9; do
      name="$scene-$screen-$shading"
      key_script "$WORK/keys" "ab$screen" 3
      for threads in 1 7; do run_with "$threads" "$name" "$scene.asc" "$shading" 5 9 3; done
      compare "$name"
    done
  done
done

# The viewer: the whole ring moved and turned, then a light selected, whose
# marker is drawn over the picture.
cat > "$WORK/keys" <<'KEYS'
type "ab3"
frame 1
press Alt Left
frame 3
release Alt Left
press Up Ctrl
frame 5
release Up Ctrl
tap L
frame 7
press Esc
KEYS
for threads in 1 7; do run_with "$threads" viewer ring.asc 5; done
compare viewer
