#!/usr/bin/env bash
# The angles about Y and Z are 0 when not given: "3" turns as "3 0 0" and
# "3 5" as "3 5 0". Arguments after the fifth are ignored.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.bash" "$@"

key_script "$WORK/keys" "ab1" 3
capture() {
  local name=$1
  shift
  run_in "$SAMPLES" --keys "$WORK/keys" --capture "$WORK/$name" small.asc 5 "$@"
  expect_status 0
}
capture x 3
capture x00 3 0 0
capture xy 3 5
capture xy0 3 5 0
capture extra 3 5 0 7 9
for frame in 00001 00003; do
  same_frames "$WORK/x/frame-$frame.png" "$WORK/x00/frame-$frame.png"
  same_frames "$WORK/xy/frame-$frame.png" "$WORK/xy0/frame-$frame.png"
  same_frames "$WORK/extra/frame-$frame.png" "$WORK/xy0/frame-$frame.png"
  different_frames "$WORK/x/frame-$frame.png" "$WORK/xy/frame-$frame.png"
done
