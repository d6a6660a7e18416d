#!/usr/bin/env bash
# --capture writes the text screen as text-NNNNN.png (720 x 400) at each key
# the program asks for in text mode and once at its end, on every path of
# start-up's messages, while the graphics frames keep their own names and
# numbers. Standard output and the trace stay exactly as without --capture.
# UPDATE_BASELINES=1 writes the text baselines instead.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.bash" "$@"

write_tiny_scene "$WORK/tiny.asc"
# Twelve objects: the counts screen scrolls.
for i in $(seq 12); do cat "$WORK/tiny.asc"; done > "$WORK/many.asc"

# captured DIR ARGS...: runs in $WORK with --capture DIR, then again without
# it; the two runs must print the same and trace the same.
captured() {
  local dir=$1
  shift
  run_in "$WORK" --capture "$WORK/$dir" --trace "$WORK/$dir.trace" "$@"
  local with_status=$status
  cp "$WORK/stdout" "$WORK/$dir.stdout"
  run_in "$WORK" --trace "$WORK/$dir.plain-trace" "$@"
  [ "$status" -eq "$with_status" ] || fail "$dir: status $with_status with --capture, $status without"
  # The time line of a timed run differs from run to run by itself.
  cmp -s <(sed 's/^Time taken = .*/Time taken/' "$WORK/stdout") \
    <(sed 's/^Time taken = .*/Time taken/' "$WORK/$dir.stdout") ||
    fail "$dir: --capture changed standard output"
  cmp -s "$WORK/$dir.trace" "$WORK/$dir.plain-trace" || fail "$dir: --capture changed the trace"
}

# screens DIR BASELINE...: the text captures in DIR are exactly these, in order
# ("-" for one that is not compared).
screens() {
  local dir=$1
  shift
  local count
  count=$(find "$WORK/$dir" -name 'text-*.png' | wc -l)
  [ "$count" -eq $# ] || fail "$dir: $count text screens, expected $#"
  local n=0
  for baseline in "$@"; do
    n=$((n + 1))
    [ "$baseline" = - ] && continue
    local screen
    screen="$WORK/$dir/$(printf 'text-%05d.png' "$n")"
    if [ "${UPDATE_BASELINES:-}" = 1 ]; then
      cp "$screen" "$BASELINES/text_$baseline.png"
    else
      same_frames "$BASELINES/text_$baseline.png" "$screen"
    fi
  done
}

captured usage
expect_status 0
expect_stdout usage.txt
screens usage usage

captured missing nosuch.asc 5
expect_status 1
expect_stdout missing_scene.txt
screens missing missing_scene

# The counts, the help screen and the menu; 5 sets text mode 3 and ends.
key_script "$WORK/keys" "abx5"
captured menu --keys "$WORK/keys" tiny.asc 5
expect_status 0
expect_stdout tiny_menu.txt
screens menu counts help menu menu blank

key_script "$WORK/keys" "ab5"
captured many --keys "$WORK/keys" many.asc 5
expect_status 0
screens many counts_scrolled - - blank

# The SuperVGA checks: no VBE, and an adapter that refuses mode 0x10F.
key_script "$WORK/keys" "ab2" 3
captured no_vbe --vbe none --keys "$WORK/keys" tiny.asc 5 1
expect_status 1
expect_stdout tiny_no_vbe.txt
screens no_vbe counts help menu no_vbe

captured mode271 --vbe-modes 0x101,0x112 --keys "$WORK/keys" tiny.asc 5 1
expect_status 1
expect_stdout tiny_mode271.txt
screens mode271 counts help menu mode271

# A timed run: the frames are numbered from 1 as ever, one for each shown;
# the screen at the end holds the time line and the closing panel.
key_script "$WORK/keys" "ab1" 3
captured timed --keys "$WORK/keys" tiny.asc 5 3 5 0
expect_status 0
expect_stdout tiny_run.txt
screens timed counts help menu -
shows=$(grep -c '^show$' "$WORK/timed.trace")
[ "$(find "$WORK/timed" -name 'frame-*.png' | wc -l)" -eq "$shows" ] || fail "timed: frames differ from shows"
[ -f "$WORK/timed/frame-00001.png" ] && [ -f "$WORK/timed/$(printf 'frame-%05d.png' "$shows")" ] ||
  fail "timed: frames are not numbered 1 to $shows"
different_frames "$BASELINES/text_blank.png" "$WORK/timed/text-00004.png"
echo "text_captures: ok"
