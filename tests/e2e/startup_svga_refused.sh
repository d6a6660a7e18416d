#!/usr/bin/env bash
# SuperVGA modes the adapter cannot give: a mode it refuses ends with the
# mode-set message naming 271, no VBE or one older than 1.2 with the VBE message;
# both with status 1.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.bash" "$@"

write_tiny_scene "$WORK/tiny.asc"
key_script "$WORK/keys" "ab2" 3
run_in "$WORK" --vbe-modes 0x101,0x112 --keys "$WORK/keys" tiny.asc 5 1
expect_status 1
expect_stdout tiny_mode271.txt

for vbe in none 1.1; do
  for choice in 2 3 4; do
    key_script "$WORK/keys" "ab$choice" 3
    run_in "$WORK" --vbe "$vbe" --keys "$WORK/keys" tiny.asc 5 1
    expect_status 1
    expect_stdout tiny_no_vbe.txt
  done
done
