#!/usr/bin/env bash
# Output files: an output that would overwrite an input is refused before
# anything is written (status 2, one line, the input intact); a write that
# fails is reported once with the path and the reason, leaves no partial file
# under its final name, and ends the run with status 3; devices are written
# in place.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.bash" "$@"
mkdir "$WORK/run"
cd "$WORK/run"
write_tiny_scene tiny.asc
cp "$SAMPLES"/{textured.asc,textures.dat,CHECKER.TGA,BRICKS.TGA,CHECKER.dat,phong.pal} .
key_script keys "  1" 3  # the text screens, mode 1, an automatic run of three frames
mkdir sub
cp keys sub/keys
ln -s tiny.asc tiny-link.asc
ln tiny.asc tiny-hard.asc
sha256sum tiny.asc textured.asc textures.dat ./*.TGA CHECKER.dat phong.pal keys sub/keys \
  > "$WORK/inputs.sha"

no_temporaries() {
  local left
  left=$(find "$WORK" -name '.*.part-*')
  [ -z "$left" ] || fail "$1: temporary files left: $left"
}
# only_error NAME LINE: standard error is exactly the line.
only_error() {
  [ "$(cat "$WORK/stderr")" = "$2" ] || fail "$1: standard error '$(cat "$WORK/stderr")'"
}

# refused NAME MESSAGE ARGS...: the run is refused with the one line, writes
# nothing and leaves every input as it was.
refused() {
  local name=$1 message=$2
  shift 2
  run_in "$WORK/run" "$@"
  [ "$status" -eq 2 ] || fail "$name: status $status, expected 2 ($(cat "$WORK/stderr"))"
  only_error "$name" "trovak: $message"
  sha256sum --quiet -c "$WORK/inputs.sha" || fail "$name: an input changed"
  no_temporaries "$name"
}

refused scene '--trace tiny.asc would overwrite the scene file tiny.asc' \
  --keys keys --trace tiny.asc tiny.asc 5 3
refused symlink '--trace tiny-link.asc would overwrite the scene file tiny.asc' \
  --trace tiny-link.asc tiny.asc 5
refused hard-link '--trace tiny-hard.asc would overwrite the scene file tiny.asc' \
  --trace tiny-hard.asc tiny.asc 5
refused as-dos-finds-it '--trace tiny.asc would overwrite the scene file TINY.ASC' \
  --trace tiny.asc TINY.ASC 5
refused key-script '--trace keys would overwrite the key script keys' \
  --keys keys --trace keys tiny.asc 5 3
refused material-list '--trace textures.dat would overwrite the file textures.dat' \
  --trace textures.dat tiny.asc 5
refused palette '--trace phong.pal would overwrite the file phong.pal' --trace phong.pal tiny.asc 5
refused capture-here '--capture . would write frames into the folder of the scene file tiny.asc' \
  --capture . tiny.asc 5
refused capture-path "--capture $WORK/run would write frames into the folder of the scene file tiny.asc" \
  --capture "$WORK/run" tiny.asc 5
refused capture-keys '--capture sub would write frames into the folder of the key script sub/keys' \
  --keys sub/keys --capture sub tiny.asc 5 3
refused trace-folder 'cannot write the trace file sub: Is a directory' --trace sub tiny.asc 5
refused capture-not-folder 'cannot make the capture folder keys: Not a directory' \
  --capture keys tiny.asc 5
# Files named by what the viewer reads are refused when it opens them.
refused image '--trace BRICKS.TGA would overwrite the file BRICKS.TGA that the viewer reads' \
  --keys keys --trace BRICKS.TGA textured.asc 9 3
refused lite-table '--trace CHECKER.dat would overwrite the file CHECKER.dat that the viewer reads' \
  --keys keys --trace CHECKER.dat textured.asc 9 3

# An output beside the inputs is no input: written, and only once complete.
run_in "$WORK/run" --keys keys --trace trace --capture frames textured.asc 9 3
expect_status 0
[ "$(grep -c '^show$' trace)" -eq 3 ] && [ "$(ls frames/frame-* | wc -l)" -eq 3 ] ||
  fail "beside: not 3 frames"
no_temporaries beside

# A device is written in place: /dev/full fails loudly, standard output takes
# the trace among the text.
run_in "$WORK/run" --keys keys --trace /dev/full tiny.asc 5 3
expect_status 3
only_error full 'trovak: cannot write the trace file /dev/full: No space left on device'
run_in "$WORK/run" --keys keys --trace /dev/stdout tiny.asc 5 3
expect_status 0
[ "$(grep -c '^show$' "$WORK/stdout")" -eq 3 ] || fail "stdout: the trace is not on standard output"
# Standard output itself.
(cd "$WORK/run" && "$TROVAK" --headless --keys keys tiny.asc 5 3 > /dev/full 2> "$WORK/stderr") &&
  status=0 || status=$?
[ "$status" -eq 3 ] || fail "stdout full: status $status"
only_error stdout-full 'trovak: cannot write standard output: No space left on device'

# A file size limit (ulimit -f, 1 KiB): the trace of 500 frames does not fit;
# reported once, and no trace is left.
printf 'type "  1"\n' > "$WORK/run/keys500"
(cd "$WORK/run" && ulimit -f 1 && exec "$TROVAK" --headless --keys keys500 --trace big.trace tiny.asc 5 3 \
  > /dev/null 2> "$WORK/stderr") && status=0 || status=$?
[ "$status" -eq 3 ] || fail "file size: status $status ($(cat "$WORK/stderr"))"
only_error file-size 'trovak: cannot write the trace file big.trace: File too large'
[ ! -e "$WORK/run/big.trace" ] || fail "file size: a partial trace was left"
no_temporaries file-size

# A full disk under --capture: a tmpfs of 64 KiB holds the text screens and
# some frames; the first frame that does not fit is reported, nothing is
# written after it (not even the text screen at the end), and every picture
# left is whole. The tmpfs lives in a mount namespace of its own, where
# unshare can make one.
mkdir "$WORK/disk"
cat > "$WORK/full_disk.sh" << 'SH'
set -e
mount -t tmpfs -o size=64k trovak-test "$1"
cd "$2"
status=0
"$3" --headless --keys keys500 --capture "$1" tiny.asc 5 3 > /dev/null 2> "$1.err" || status=$?
echo "$status" > "$1.status"
ls -A "$1" > "$1.list"
for frame in "$1"/*.png; do "$4" "$frame" "$frame" > /dev/null || echo "$frame" >> "$1.broken"; done
SH
if unshare -rm bash "$WORK/full_disk.sh" "$WORK/disk" "$WORK/run" "$TROVAK" "$FRAMEDIFF" 2> /dev/null ||
  unshare -m bash "$WORK/full_disk.sh" "$WORK/disk" "$WORK/run" "$TROVAK" "$FRAMEDIFF" 2> /dev/null; then
  [ "$(cat "$WORK/disk.status")" -eq 3 ] || fail "full disk: status $(cat "$WORK/disk.status")"
  frames=$(grep -c '^frame-' "$WORK/disk.list")
  [ "$(grep -c '^text-' "$WORK/disk.list")" -eq 3 ] || fail "full disk: $(tr '\n' ' ' < "$WORK/disk.list")"
  [ "$frames" -gt 0 ] && [ "$frames" -lt 500 ] || fail "full disk: $frames frames"
  next=$(printf 'frame-%05d.png' $((frames + 1)))
  [ "$(cat "$WORK/disk.err")" = "trovak: cannot write $WORK/disk/$next: No space left on device; no further frames are captured" ] ||
    fail "full disk: standard error '$(cat "$WORK/disk.err")'"
  [ "$(grep '^frame-' "$WORK/disk.list" | tail -1)" = "$(printf 'frame-%05d.png' "$frames")" ] ||
    fail "full disk: $(tr '\n' ' ' < "$WORK/disk.list")"
  [ ! -e "$WORK/disk.broken" ] || fail "full disk: broken frames $(cat "$WORK/disk.broken")"
  ! grep -q '^\.' "$WORK/disk.list" || fail "full disk: temporary files left"
else
  echo "output_files: no tmpfs can be made here (unshare); the full disk is not tested"
fi
echo "output files: ok"
