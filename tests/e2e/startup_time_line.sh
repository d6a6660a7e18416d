#!/usr/bin/env bash
# A whole texture-mapped run: the reader's and material loader's lines, the
# counts, help and menu screens, the lighting table line, then the time taken
# as "Time taken = %4.2f seconds" and the closing panel; status 0.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.bash" "$@"

key_script "$WORK/keys" "ab1" 3
run_in "$SAMPLES" --keys "$WORK/keys" small.asc 9 3 5 0
expect_status 0
expect_stdout small_textured_run.txt
