#!/usr/bin/env bash
# The thumbnailer's Exec line run as a file manager runs it: from another
# folder, with no display and no terminal, %i the scene, %o the PNG, %s the
# size. A scene gets its first frame in 640 x 480 x 256, textured where a
# textures.dat lies beside it, else Gouraud, scaled to fit the size at 4:3.
# Damaged or foreign files get no file, a status other than 0, and quickly.
source "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.bash" "$@"
FRAMEDIFF=$BUILD/framediff

entry=$DESKTOP/trovak.thumbnailer
[ "$(head -1 "$entry")" = "[Thumbnailer Entry]" ] || fail "the thumbnailer's group"
[ "$(desktop_key "$entry" MimeType)" = "model/x.3ds-ascii;" ] || fail "its MimeType"
exec_line=$(desktop_key "$entry" Exec)
PATH=$BUILD:$PATH command -v "$(desktop_key "$entry" TryExec)" > /dev/null || fail "its TryExec"

mkdir "$WORK/elsewhere" "$WORK/thumbs"
# thumbnail INPUT OUTPUT SIZE: runs the Exec line (the words split as a
# desktop entry's are, here by spaces) with a standard input that never
# ends, so that a thumbnailer that read keys from it would be seen to hang.
thumbnail() {
  local words=() word
  for word in $exec_line; do
    case $word in
      %i) words+=("$1") ;;
      %o) words+=("$2") ;;
      %s) words+=("$3") ;;
      *) words+=("$word") ;;
    esac
  done
  set +e
  (cd "$WORK/elsewhere" && PATH=$BUILD:$PATH timeout 20 "${words[@]}" \
    > "$WORK/stdout" 2> "$WORK/stderr" < /dev/zero)
  status=$?
  set -e
  [ "$status" -ne 124 ] || fail "$1: the thumbnailer ran for 20 seconds"
}

# png_size FILE: "WIDTH HEIGHT" from the PNG's header.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4, $7 * 256 + $8 }'
}

# The first frame as a run of trovak shows it, for the shading and menu
# choice the thumbnail should use (the frame itself, at full size).
key_capture() {
  printf 'type "ab3"\n' > "$WORK/keys"
  rm -rf "$WORK/capture"
  (cd "$1" && "$TROVAK" --headless --keys "$WORK/keys" --capture "$WORK/capture" "$2" "$3" \
    > /dev/null 2>&1 < /dev/null) || true
  [ -f "$WORK/capture/frame-00001.png" ] || fail "no reference frame for $2"
}

mkdir "$WORK/plain"
cp "$SAMPLES/textured.asc" "$WORK/plain/textured.asc"  # no textures.dat beside it
while read -r folder scene shading; do
  key_capture "$folder" "$scene" "$shading"
  thumbnail "$folder/$scene" "$WORK/thumbs/full.png" 640
  [ "$status" -eq 0 ] || fail "$scene: status $status, $(cat "$WORK/stderr")"
  "$FRAMEDIFF" "$WORK/capture/frame-00001.png" "$WORK/thumbs/full.png" > /dev/null ||
    fail "$folder/$scene at 640: not the first frame in shading $shading"
  for size in 128 256 1024; do
    out=$WORK/thumbs/$(basename "$folder")-$scene-$size.png
    thumbnail "$folder/$scene" "$out" "$size"
    [ "$status" -eq 0 ] || fail "$scene $size: status $status, $(cat "$WORK/stderr")"
    expected="$size $((size * 3 / 4))"
    [ "$size" -le 640 ] || expected="640 480"
    [ "$(png_size "$out")" = "$expected" ] || fail "$scene $size: $(png_size "$out")"
  done
done << CASES
$SAMPLES textured.asc 9
$SAMPLES scene.asc 9
$WORK/plain textured.asc 5
CASES
if [ -d "$SHARED_DATA/asc" ]; then
  thumbnail "$SHARED_DATA/asc/CITY.ASC" "$WORK/thumbs/city.png" 256
  [ "$status" -eq 0 ] && [ "$(png_size "$WORK/thumbs/city.png")" = "256 192" ] ||
    fail "CITY.ASC: status $status, $(cat "$WORK/stderr")"
fi
[ -z "${TROVAK_KEEP_THUMBNAILS:-}" ] || cp "$WORK"/thumbs/*.png "$TROVAK_KEEP_THUMBNAILS"

# Damaged and foreign files: no thumbnail, no part of one, a status other
# than 0.
mkdir "$WORK/bad" "$WORK/bad/folder.asc"
head -c 20000 "$SAMPLES/scene.asc" > "$WORK/bad/truncated.asc"  # inside a face list
head -c 1500 "$SAMPLES/scene.asc" > "$WORK/bad/cut.asc"  # inside a vertex list
head -c 4096 /dev/urandom > "$WORK/bad/garbage.asc"
: > "$WORK/bad/empty.asc"
printf -- '-----BEGIN PGP PUBLIC KEY BLOCK-----\n\nmQINBGN0ZXN0AQgA\n-----END PGP PUBLIC KEY BLOCK-----\n' > "$WORK/bad/key.asc"
printf 'Named object: "x"\nTri-mesh, Vertices: 3     Faces: 1\n' > "$WORK/bad/header.asc"
for name in truncated.asc cut.asc garbage.asc empty.asc key.asc header.asc folder.asc missing.asc; do
  thumbnail "$WORK/bad/$name" "$WORK/thumbs/bad.png" 128
  [ "$status" -ne 0 ] || fail "$name: status 0"
  [ -z "$(ls -A "$WORK/thumbs" | grep -v -- '-[0-9]*\.png$\|^full\.png$\|^city\.png$')" ] ||
    fail "$name left $(ls -A "$WORK/thumbs")"
done
# An output that cannot be written, or that would replace one of the run's
# inputs: refused, the input kept.
thumbnail "$SAMPLES/scene.asc" "$WORK/no/such/folder/t.png" 128
[ "$status" -ne 0 ] || fail "an output in a missing folder: status 0"
thumbnail "$SAMPLES/scene.asc" "$WORK/thumbs" 128
[ "$status" -ne 0 ] || fail "an output that is a folder: status 0"
cp -r "$SAMPLES" "$WORK/own"
for input in scene.asc textures.dat; do
  thumbnail "$WORK/own/scene.asc" "$WORK/own/$input" 128
  [ "$status" -eq 2 ] || fail "a thumbnail over $input: status $status"
  cmp -s "$SAMPLES/$input" "$WORK/own/$input" || fail "a thumbnail replaced $input"
done

# A thumbnail run chooses its own shading and keys: more is refused.
while IFS='|' read -r message arguments; do
  set +e
  # shellcheck disable=SC2086
  (cd "$WORK/elsewhere" && "$TROVAK" --thumbnail 128 t.png $arguments > /dev/null 2> "$WORK/stderr" < /dev/null)
  status=$?
  set -e
  [ "$status" -eq 2 ] && [ "$(cat "$WORK/stderr")" = "trovak: $message" ] ||
    fail "--thumbnail $arguments: status $status, $(cat "$WORK/stderr")"
  [ ! -e "$WORK/elsewhere/t.png" ] || fail "--thumbnail $arguments wrote a file"
done << CASES
--thumbnail needs a scene file|
--thumbnail takes the scene file alone, with no shading or angles|$SAMPLES/scene.asc 5
--thumbnail takes the scene file alone, with no shading or angles|$SAMPLES/scene.asc 5 1 2 3
--thumbnail types its own keys and takes no --keys|--keys $WORK/keys $SAMPLES/scene.asc
CASES

echo "thumbnailer: ok"
