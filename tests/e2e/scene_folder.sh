#!/usr/bin/env bash
# --in-scene-folder: started from another folder, the viewer finds
# textures.dat, the images, phong.pal and the lighting table beside the scene
# and draws what a run started there draws; the outputs stay where trovak was
# started. Without it the current folder stays, as on the PC.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.bash" "$@"

key_script "$WORK/keys" "ab1" 2
mkdir "$WORK/elsewhere"

# run_from DIR NAME ARGS...: a run in DIR, its output kept as $WORK/NAME.out,
# its frames in $WORK/NAME (the capture folder, named from DIR).
run_from() {
  local dir=$1 name=$2
  shift 2
  run_in "$dir" --keys "$WORK/keys" --capture "$WORK/$name" "$@"
  cp "$WORK/stdout" "$WORK/$name.out"
}

for shading in 9 7 5; do
  run_from "$SAMPLES" "beside$shading" textured.asc "$shading" 2 3 1
  expect_status 0
  beside_status=$status
  # From another folder, the scene named by a relative and an absolute path,
  # and with its name in other case as DOS finds it.
  relative=$(realpath --relative-to="$WORK/elsewhere" "$SAMPLES/textured.asc")
  for scene in "$relative" "$SAMPLES/textured.asc" "$SAMPLES/TEXTURED.ASC"; do
    run_from "$WORK/elsewhere" "away$shading" --in-scene-folder "$scene" "$shading" 2 3 1
    [ "$status" -eq "$beside_status" ] || fail "shading $shading, $scene: status $status ($(head -c 300 "$WORK/stderr"))"
    # The viewer names the scene as a run in its folder would.
    name=$(basename "$scene")
    sed "s/textured\\.asc/$name/" "$WORK/beside$shading.out" |
      sed -E 's/^Time taken = .* seconds$/T/' > "$WORK/expected.out"
    sed -E 's/^Time taken = .* seconds$/T/' "$WORK/away$shading.out" > "$WORK/got.out"
    cmp -s "$WORK/expected.out" "$WORK/got.out" || fail "shading $shading, $scene: $(diff "$WORK/expected.out" "$WORK/got.out" | head -5)"
    for frame in "$WORK/beside$shading"/frame-*.png; do
      same_frames "$frame" "$WORK/away$shading/$(basename "$frame")"
    done
    rm -rf "$WORK/away$shading"
  done
done

# Without the option, from another folder: the material list is not found.
run_in "$WORK/elsewhere" "$SAMPLES/textured.asc"
expect_status 1
expect_stdout no_textures.txt

# Relative outputs stay relative to the folder trovak was started in.
run_in "$WORK/elsewhere" --keys "$WORK/keys" --in-scene-folder --trace trace.txt \
  --capture frames "$SAMPLES/scene.asc" 7 1 1 1
expect_status 0
[ -s "$WORK/elsewhere/trace.txt" ] && [ -f "$WORK/elsewhere/frames/frame-00001.png" ] ||
  fail "the outputs are not in the folder trovak was started in"

# The inputs beside the scene are known as inputs: an output there is refused.
run_in "$WORK/elsewhere" --keys "$WORK/keys" --in-scene-folder --trace "$SAMPLES/phong.pal" \
  "$SAMPLES/scene.asc" 7
expect_status 2
[ "$(cat "$WORK/stderr")" = "trovak: --trace $SAMPLES/phong.pal would overwrite the file phong.pal" ] ||
  fail "an output over phong.pal: $(cat "$WORK/stderr")"
run_in "$WORK/elsewhere" --keys "$WORK/keys" --in-scene-folder --capture "$SAMPLES" \
  "$SAMPLES/textured.asc" 9
expect_status 2
grep -q "would write frames into the folder of the scene file textured.asc" "$WORK/stderr" ||
  fail "a capture into the scene's folder: $(cat "$WORK/stderr")"

# A scene that is not there is named as given.
run_in "$WORK/elsewhere" --in-scene-folder "$WORK/gone/missing.asc"
expect_status 1
[ "$(head -1 "$WORK/stdout")" = "Error opening file $WORK/gone/missing.asc" ] ||
  fail "a missing scene: $(head -1 "$WORK/stdout")"

echo "scene folder: ok"
