#!/usr/bin/env bash
# In each SuperVGA mode the pages shown by the first frames are 1, 2, 0, 1, 2, 0.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.bash" "$@"

write_tiny_scene "$WORK/tiny.asc"
for choice in 2 3 4; do
  key_script "$WORK/keys" "ab$choice" 6
  run_in "$WORK" --keys "$WORK/keys" --trace "$WORK/trace" tiny.asc 5 1
  expect_status 0
  expect_stdout tiny_run.txt
  pages=$(grep '^page ' "$WORK/trace" | cut -d' ' -f2 | tr '\n' ' ')
  [ "$pages" = "1 2 0 1 2 0 " ] || fail "menu $choice: pages shown '$pages'"
  [ "$(grep -c '^show$' "$WORK/trace")" -eq 6 ] || fail "menu $choice: not 6 frames"
done
