#!/usr/bin/env bash
# The menu ignores every key but 1 to 5 and is printed once; 5 ends the program
# with status 0 before any graphics mode is set.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.bash" "$@"

write_tiny_scene "$WORK/tiny.asc"
key_script "$WORK/keys" 'ab0x9\e\r 5'
run_in "$WORK" --keys "$WORK/keys" --trace "$WORK/trace" tiny.asc 5
expect_status 0
expect_stdout tiny_menu.txt
if grep -Eq '^(mode 0x13|vbe-mode)' "$WORK/trace"; then fail "a graphics mode was set"; fi
