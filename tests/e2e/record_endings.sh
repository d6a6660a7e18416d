#!/usr/bin/env bash
# How a recording ends: refused before the run starts (status 2, one line,
# no file); a write failure told once, the run ending with status 3 and no
# file left; a run with no frame leaves none; a run cut off by SIGTERM still
# leaves a file that decodes; never a temporary file left behind. On a
# terminal a headless run shows its progress on one line, cleared at the end.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.bash" "$@"
source "$HERE/record_lib.bash"

write_tiny_scene "$WORK/tiny.asc"
key_script "$WORK/keys" "ab1" 30
: > "$WORK/plain-file"
no_leftovers() {
  local left
  left=$(find "$WORK" -name '.*.part-*')
  [ -z "$left" ] || fail "$1: left $left"
}

# The refusals: path, then the start of the one line on standard error.
while IFS='|' read -r path message; do
  run_in "$WORK" --keys "$WORK/keys" --record "$path" tiny.asc 5 7 3
  expect_status 2
  [ "$(wc -l < "$WORK/stderr")" -eq 1 ] || fail "$path: $(cat "$WORK/stderr")"
  grep -q "^trovak: $message" "$WORK/stderr" || fail "$path: $(cat "$WORK/stderr")"
  [ ! -s "$WORK/stdout" ] || fail "$path: the run started"
  no_leftovers "$path"
done << 'CASES'
run.avi|cannot record to run.avi: the extension names no kind of recording (.mp4, .webm, .gif or .apng)
run|cannot record to run: the extension names no kind of recording
missing/run.mp4|cannot write the recording missing/run.mp4: No such file or directory
plain-file/run.gif|cannot write the recording plain-file/run.gif: Not a directory
CASES
mkdir "$WORK/folder.webm"
run_in "$WORK" --keys "$WORK/keys" --record folder.webm tiny.asc 5 7 3
expect_status 2
grep -qx 'trovak: cannot write the recording folder.webm: it is a folder' "$WORK/stderr" || fail "folder: $(cat "$WORK/stderr")"

# Upper-case extensions are the same kinds.
run_in "$WORK" --keys "$WORK/keys" --record RUN.MP4 tiny.asc 5 7 3
expect_status 0
[ "$(video_field "$WORK/RUN.MP4" codec_name)" = h264 ] || fail "RUN.MP4 is not H.264"

# The menu's exit shows no frame: nothing is written, and the user is told.
printf 'type "ab5"\n' > "$WORK/exit.keys"
run_in "$WORK" --keys "$WORK/exit.keys" --record none.mp4 tiny.asc 5
expect_status 0
[ ! -e "$WORK/none.mp4" ] || fail "none.mp4 written without a frame"
grep -qx 'trovak: no frame was shown; none.mp4 was not written' "$WORK/stderr" || fail "no frame: $(cat "$WORK/stderr")"
no_leftovers "no frame"

# A file that cannot grow past 16 KB: one line with the reason, status 3,
# no file. (SIGXFSZ ignored, so that the write fails instead.)
key_script "$WORK/long.keys" "ab4" 400
for kind in mp4 gif; do
  set +e
  (cd "$WORK" && ulimit -f 16 && trap '' XFSZ &&
    "$TROVAK" --headless --keys long.keys --record "full.$kind" tiny.asc 5 7 3 > stdout 2> stderr < /dev/null)
  status=$?
  set -e
  expect_status 3
  [ "$(cat "$WORK/stderr")" = "trovak: cannot write the recording full.$kind: File too large" ] ||
    fail "full $kind: $(cat "$WORK/stderr")"
  [ ! -e "$WORK/full.$kind" ] || fail "full.$kind left"
  no_leftovers "full $kind"
done

# SIGTERM in the middle of a paced run: the frames so far, in a file that
# decodes, under its own name.
key_script "$WORK/paced.keys" "ab1"
for kind in mp4 webm gif apng; do
  (cd "$WORK" && exec "$TROVAK" --headless --fps 70 --keys paced.keys --record "cut.$kind" \
    tiny.asc 5 7 3 > stdout 2> stderr < /dev/null) &
  pid=$!
  sleep 1
  terminate "$pid"
  [ "$status" -ne 0 ] || fail "cut $kind: status 0 after SIGTERM"
  frames=$(video_field "$WORK/cut.$kind" nb_read_frames)
  [ "$frames" -gt 10 ] && [ "$frames" -lt 500 ] || fail "cut $kind: $frames frames"
  decoded "$WORK/cut.$kind" "$WORK/cut.rgb"
  no_leftovers "cut $kind"
done

# Progress on a terminal: the frames of the automatic run, of 500, on one
# line that is cleared at the end. Not a word when standard error is a file.
if command -v script > /dev/null; then
  key_script "$WORK/keys" "ab1"
  (cd "$WORK" && script -qec "'$TROVAK' --headless --keys keys --record progress.mp4 tiny.asc 5 7 3 > /dev/null < /dev/null" typescript > /dev/null)
  lines=$(tr '\r' '\n' < "$WORK/typescript" | grep -v -e '^$' -e '^Script ')
  grep -q '^trovak: frame 500 of 500, [0-9]* frames/s, 0 s left' <<< "$lines" ||
    fail "progress: $(head -3 <<< "$lines")"
  [ "$(tail -1 <<< "$lines")" = $'\e[K' ] || fail "progress: the line is not cleared at the end"
fi
run_in "$WORK" --keys "$WORK/keys" --record quiet.mp4 --capture frames tiny.asc 5 7 3
expect_status 0
[ ! -s "$WORK/stderr" ] || fail "progress on a file: $(head -c 200 "$WORK/stderr")"
echo "record_endings: ok"
