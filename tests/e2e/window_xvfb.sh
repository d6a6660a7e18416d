#!/usr/bin/env bash
# The window shows exactly the screens the headless capture writes: under
# Xvfb, what the renderer read back from the window (--window-capture, the
# whole window) is the headless capture of the same run as --scale integer
# places it, in each screen mode and on each text screen; a --record of the
# window holds the same frames. The integer window is 1600 x 1200 on this
# 1600 x 1200 screen: 320 x 200 shows 5 x 6 (the whole window), 640 x 480 at
# 2 x 2 and the 720 x 400 text screen at 2 x 3, centred.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.bash" "$@"
require_tools Xvfb
start_xvfb

write_tiny_scene "$WORK/tiny.asc"
cd "$WORK"
text_place=80,0,2,3
for choice in 1 2 3 4; do
  case $choice in
    1 | 2) frame_place=0,0,5,6 ;;
    *) frame_place=160,120,2,2 ;;
  esac
  printf 'type "ab%s"\nframe 5\ntype "x"\n' "$choice" > keys
  rm -rf headless window
  set +e
  timeout 120 "$TROVAK" --fps 0 --scale integer --keys keys \
    --capture headless --window-capture window tiny.asc 5 7 3 > out.txt 2> err.txt < /dev/null
  status=$?
  set -e
  [ "$status" -eq 0 ] || fail "menu $choice: status $status: $(head -c 300 err.txt)"
  count=$(find headless -name 'frame-*.png' | wc -l)
  [ "$count" -eq 4 ] || fail "menu $choice: $count headless frames, expected 4"
  # The counts, the help and the menu, and the closing screen.
  texts=$(find headless -name 'text-*.png' | wc -l)
  [ "$texts" -eq 4 ] || fail "menu $choice: $texts headless text screens, expected 4"
  [ "$(ls window | wc -l)" -eq $((count + texts)) ] ||
    fail "menu $choice: $(ls window | tr '\n' ' ') in the window"
  for picture in headless/*.png; do
    name=$(basename "$picture")
    place=$frame_place
    [[ $name == text-* ]] && place=$text_place
    "$FRAMEDIFF" --scaled "$place" "$picture" "window/$name" > diff.txt ||
      { head -5 diff.txt >&2; fail "menu $choice: $name differs in the window"; }
  done
done

# The window records what it shows as the headless capture has it.
if command -v ffmpeg > /dev/null; then
  printf 'type "ab1"\nframe 5\ntype "x"\n' > keys
  rm -rf headless
  set +e
  timeout 120 "$TROVAK" --fps 0 --keys keys --capture headless --record window.apng \
    tiny.asc 5 7 3 > out.txt 2> err.txt < /dev/null
  status=$?
  set -e
  [ "$status" -eq 0 ] || fail "recording: status $status: $(head -c 300 err.txt)"
  ffmpeg -nostdin -v error -i headless/frame-%05d.png -f rawvideo -pix_fmt rgb24 captured.rgb
  ffmpeg -nostdin -v error -i window.apng -fps_mode passthrough -f rawvideo -pix_fmt rgb24 recorded.rgb
  cmp -s captured.rgb recorded.rgb || fail "recording: the window's APNG differs from the captures"
fi
echo "window_xvfb: ok"
