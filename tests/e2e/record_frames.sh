#!/usr/bin/env bash
# --record: GIF and APNG frames equal the --capture frames of the same
# number, pixel for pixel, in every screen mode and through palette changes;
# every container holds every frame, timed at the run's pace (--fps, 70 Hz
# by default) and, for MP4 and WebM, scaled up with a 4:3 display aspect.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.bash" "$@"
source "$HERE/record_lib.bash"

# The textured sample scene, twelve frames of the automatic run, in each
# screen mode: the captures against the GIF and the APNG.
for screen in 1 2 3 4; do
  key_script "$WORK/keys" "ab$screen" 12
  rm -rf "$WORK/frames"
  run_in "$SAMPLES" --keys "$WORK/keys" --capture "$WORK/frames" textured.asc 9 3 5 0
  expect_status 0
  captured "$WORK/frames" "$WORK/captured.rgb"
  for kind in gif apng; do
    run_in "$SAMPLES" --keys "$WORK/keys" --record "$WORK/run.$kind" textured.asc 9 3 5 0
    expect_status 0
    decoded "$WORK/run.$kind" "$WORK/decoded.rgb"
    cmp -s "$WORK/captured.rgb" "$WORK/decoded.rgb" || fail "screen $screen: the $kind differs from the captures"
  done
  # MP4 and WebM: the last frame, scaled as recorded, within the loss of the
  # codecs (colours in their places, the picture where it belongs).
  for kind in mp4 webm; do
    run_in "$SAMPLES" --keys "$WORK/keys" --record "$WORK/run.$kind" textured.asc 9 3 5 0
    expect_status 0
    width=$(video_field "$WORK/run.$kind" width)
    height=$(video_field "$WORK/run.$kind" height)
    psnr=$(ffmpeg -nostdin -i "$WORK/run.$kind" -i "$WORK/frames/frame-00012.png" -lavfi \
      "[0:v]select=eq(n\,11)[a];[1:v]scale=$width:$height:flags=neighbor,format=yuv420p[b];[a][b]psnr" \
      -f null - 2>&1 | sed -n 's/.*PSNR.* average:\([0-9.inf]*\).*/\1/p')
    awk -v p="$psnr" 'BEGIN { exit !(p == "inf" || p > 40) }' || fail "screen $screen: the $kind's last frame at $psnr dB"
  done
done

# The viewer changing palettes between frames (7 loads phong.pal, 5 the red
# ramp): each GIF frame keeps its own.
write_tiny_scene "$WORK/tiny.asc"
cp "$SAMPLES/phong.pal" "$WORK/"
printf 'type "ab1"\nframe 3\ntap 7\nframe 6\ntap 5\nframe 9\ntap 7\nframe 11\npress Esc\n' > "$WORK/keys"
rm -rf "$WORK/frames"
run_in "$WORK" --keys "$WORK/keys" --capture "$WORK/frames" tiny.asc 5
expect_status 0
run_in "$WORK" --keys "$WORK/keys" --record "$WORK/palettes.gif" tiny.asc 5
expect_status 0
captured "$WORK/frames" "$WORK/captured.rgb"
decoded "$WORK/palettes.gif" "$WORK/decoded.rgb"
cmp -s "$WORK/captured.rgb" "$WORK/decoded.rgb" || fail "palette changes: the GIF differs from the captures"

# Frame counts, sizes, aspects and durations: 30 frames of the tiny scene.
key_script "$WORK/keys" "ab1" 30
check() {  # FILE FRAMES WIDTH HEIGHT SAR SECONDS
  local file=$1 frames width height
  frames=$(video_field "$file" nb_read_frames)
  [ "$frames" -eq "$2" ] || fail "$file: $frames frames, expected $2"
  width=$(video_field "$file" width)
  height=$(video_field "$file" height)
  [ "${width}x$height" = "$3x$4" ] || fail "$file: ${width}x$height, expected $3x$4"
  if [ "$5" != - ]; then
    [ "$(video_field "$file" sample_aspect_ratio)" = "$5" ] || fail "$file: sample aspect $(video_field "$file" sample_aspect_ratio)"
  fi
  near "$(container_duration "$file")" "$6" 0.011 || fail "$file: $(container_duration "$file") s, expected $6"
}
for kind in mp4 webm gif apng; do
  run_in "$WORK" --keys "$WORK/keys" --record "$WORK/tiny.$kind" tiny.asc 5 7 3
  expect_status 0
  [ "$(stream_types "$WORK/tiny.$kind")" = video ] || fail "$kind: streams $(stream_types "$WORK/tiny.$kind") without a beep"
  if [ "$kind" = gif ]; then
    grep -q 'plays at 50 frames a second, not 70' "$WORK/stderr" || fail "gif: no word of its pace"
  else
    [ ! -s "$WORK/stderr" ] || fail "$kind: $(cat "$WORK/stderr")"
  fi
done
check "$WORK/tiny.mp4" 30 640 400 5:6 0.4286
check "$WORK/tiny.webm" 30 640 480 1:1 0.4286
check "$WORK/tiny.apng" 30 320 200 - 0.4286
# A GIF frame lasts 1/50 s at least (players show shorter ones for 1/10 s).
check "$WORK/tiny.gif" 30 320 200 - 0.6
# WebM keeps the shown size in whole pixels, where 4:3 at 400 rows would be
# 533.3 x 400: its 320 x 200 frames are 640 x 480, rows repeated two or three
# times, square pixels.
for kind in mp4 webm; do shown_at_four_by_three "$WORK/tiny.$kind"; done

# --fps sets the pace, also for an unpaced headless run: 25 Hz.
for kind in mp4 gif; do
  run_in "$WORK" --fps 25 --keys "$WORK/keys" --record "$WORK/slow.$kind" tiny.asc 5 7 3
  expect_status 0
  [ ! -s "$WORK/stderr" ] || fail "--fps 25 $kind: $(cat "$WORK/stderr")"
done
check "$WORK/slow.mp4" 30 640 400 5:6 1.2
check "$WORK/slow.gif" 30 320 200 - 1.2

# 640 x 480 is 4:3 already: square pixels, not scaled.
key_script "$WORK/keys" "ab4" 30
run_in "$WORK" --keys "$WORK/keys" --record "$WORK/vga.mp4" tiny.asc 5 7 3
expect_status 0
check "$WORK/vga.mp4" 30 640 480 1:1 0.4286
shown_at_four_by_three "$WORK/vga.mp4"

echo "record_frames: ok"
