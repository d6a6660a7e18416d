#!/usr/bin/env bash
# Frames of generated rings of small triangles (most of them one to four rows
# high, as in any detailed scene), in every shading mode and screen mode, on
# one thread and on several, against digests of the frames kept in
# baselines/dense_frames.txt: the fast paths for small triangles must draw
# exactly what the general ones do. UPDATE_BASELINES=1 writes the digests
# instead.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.bash" "$@"

list="$BASELINES/dense_frames.txt"
cp "$SAMPLES"/*.TGA "$SAMPLES"/*.dat "$SAMPLES/phong.pal" "$WORK/"
"$BUILD/make_samples" --large "$WORK/ring.asc" 3000 --mapped > /dev/null
"$BUILD/make_samples" --large "$WORK/rings.asc" 20000 --mapped > /dev/null

# digests NAME THREADS KEYS SCENE ARGS...: a line in $WORK/threads-THREADS,
# the run's name and the digest of each frame it showed.
digests() {
  local name=$1 threads=$2 keys=$3
  shift 3
  printf '%s\n' "$keys" > "$WORK/keys"
  rm -rf "$WORK/frames"
  run_in "$WORK" --threads "$threads" --keys "$WORK/keys" --capture "$WORK/frames" "$@"
  expect_status 0
  local frames=("$WORK"/frames/frame-*.png)
  [ -f "${frames[0]}" ] || fail "$name: no frames"
  "$FRAMEDIFF" --digest "${frames[@]}" > "$WORK/digests"
  echo "$name $(tr '\n' ' ' < "$WORK/digests")" >> "$WORK/threads-$threads"
}

for scene in ring rings; do
  for screen in 1 2 3 4; do
    for threads in 1 4; do
      # The automatic run in each shading mode (10 reads the scene without
      # textures), then the viewer turning the scene, textured without
      # lighting after its "0" key.
      for shading in 1 2 3 4 5 6 7 9 10; do
        digests "$scene-screen$screen-shading$shading" "$threads" \
          "type \"  $screen\""$'\n'"frame 6"$'\n'"press Esc" "$scene.asc" "$shading" 5 9 3
      done
      digests "$scene-screen$screen-viewer" "$threads" \
        "type \"  $screen\""$'\n'"press Left"$'\n'"frame 3"$'\n'"type \"0\""$'\n'"frame 6"$'\n'"press Esc" \
        "$scene.asc" 9
    done
  done
done

# The same frames on one thread and on several.
if ! cmp -s "$WORK/threads-1" "$WORK/threads-4"; then
  diff "$WORK/threads-1" "$WORK/threads-4" | head -5 >&2
  fail "frames on four threads differ from those on one"
fi
if [ "${UPDATE_BASELINES:-}" = 1 ]; then
  cp "$WORK/threads-1" "$list"
  exit 0
fi
[ -f "$list" ] || fail "missing baseline $list"
if ! diff "$list" "$WORK/threads-1" > "$WORK/diff"; then
  grep '^>' "$WORK/diff" | cut -d' ' -f2 | head -10 >&2
  fail "frames differ from their baselines (the runs above)"
fi
