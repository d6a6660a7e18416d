#!/usr/bin/env bash
# The window shows exactly the frames the headless capture writes: under Xvfb,
# what the renderer read back from the window (--window-capture, at 1:1) is
# compared pixel by pixel with --capture of the same run, in each screen mode.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.bash" "$@"
require_tools Xvfb
start_xvfb

write_tiny_scene "$WORK/tiny.asc"
cd "$WORK"
for choice in 1 2 3 4; do
  printf 'type "ab%s"\nframe 5\ntype "x"\n' "$choice" > keys
  rm -rf headless window
  set +e
  timeout 120 "$TROVAK" --fps 0 --keys keys \
    --capture headless --window-capture window tiny.asc 5 7 3 > out.txt 2> err.txt < /dev/null
  status=$?
  set -e
  [ "$status" -eq 0 ] || fail "menu $choice: status $status: $(head -c 300 err.txt)"
  count=$(find headless -name 'frame-*.png' | wc -l)
  [ "$count" -eq 4 ] || fail "menu $choice: $count headless frames, expected 4"
  [ "$(ls window | wc -l)" -eq "$count" ] || fail "menu $choice: $(ls window | wc -l) window frames"
  for frame in headless/frame-*.png; do
    name=$(basename "$frame")
    "$FRAMEDIFF" "$frame" "window/$name" > diff.txt ||
      { head -5 diff.txt >&2; fail "menu $choice: $name differs in the window"; }
  done
done
echo "window_xvfb: ok"
