#!/usr/bin/env bash
# Shading mode 9, given or by default, needs textures.dat in the current folder
# even for a scene without mapped objects; other modes, 0 and a word that is no
# number included, open no material list.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.bash" "$@"

write_tiny_scene "$WORK/tiny.asc"
cp "$SAMPLES/small.asc" "$WORK/"  # mapped, but its material list is not here
for args in "tiny.asc" "tiny.asc 9" "tiny.asc 9 0 0 0" "small.asc"; do
  # shellcheck disable=SC2086
  run_in "$WORK" $args
  expect_status 1
  expect_stdout no_textures.txt
done

key_script "$WORK/keys" "ab5"
for shading in 0 abc; do
  run_in "$WORK" --keys "$WORK/keys" tiny.asc "$shading"
  expect_status 0
  expect_stdout tiny_menu.txt
done
