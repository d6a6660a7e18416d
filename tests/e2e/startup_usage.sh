#!/usr/bin/env bash
# No scene file: the usage screen and status 0; a missing scene file: its
# message, the usage screen and status 1.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.bash" "$@"

run_in "$WORK"
expect_status 0
expect_stdout usage.txt

run_in "$WORK" nosuch.asc 5
expect_status 1
expect_stdout missing_scene.txt
