#!/usr/bin/env bash
# A key typed ahead at the menu ends the automatic run before its first frame:
# nothing is shown, and the time line and the closing panel follow as usual.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.bash" "$@"

write_tiny_scene "$WORK/tiny.asc"
for choice in 1 2; do
  key_script "$WORK/keys" "ab${choice}x"
  run_in "$WORK" --keys "$WORK/keys" --trace "$WORK/trace" --capture "$WORK/frames" tiny.asc 5 3 5 0
  expect_status 0
  expect_stdout tiny_run.txt
  if grep -q '^show$' "$WORK/trace"; then fail "menu $choice: a frame was shown"; fi
  [ -z "$(find "$WORK/frames" -name 'frame-*.png')" ] || fail "menu $choice: frames were captured"
done
