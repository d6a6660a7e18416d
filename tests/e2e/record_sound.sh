#!/usr/bin/env bash
# --record keeps the speaker: MP4 (AAC) and WebM (Opus) get a sound track
# exactly when the run beeped, holding its tones at their frequencies (zero
# crossings of the decoded sound) for as long as their delays. Shift + O
# held for three frames beeps three times at 3500 Hz, Shift + C held for two
# frames twice at 700 Hz, 100 ms each, one after another from the first frame.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.bash" "$@"
source "$HERE/record_lib.bash"

write_tiny_scene "$WORK/tiny.asc"
printf 'type "ab1"\nframe 2\npress LShift O\nframe 5\nrelease O\npress C\nframe 7\nrelease C LShift\nframe 10\npress Esc\n' > "$WORK/beeps.keys"
printf 'type "ab1"\nframe 10\npress Esc\n' > "$WORK/quiet.keys"

# crossings FILE START END: zero crossings a second of the sound from START
# to END seconds, halved: the frequency of a square wave.
frequency() {
  ffmpeg -nostdin -nostats -i "$1" -map 0:a -af "atrim=start=$2:end=$3,astats" -f null - 2>&1 |
    awk -v seconds="$(awk -v a="$2" -v b="$3" 'BEGIN { print b - a }')" \
      '/Zero crossings:/ { print $NF / 2 / seconds; exit }'
}
# peak FILE START: the loudest sample from START on, in dB.
peak() {
  ffmpeg -nostdin -nostats -i "$1" -map 0:a -af "atrim=start=$2,astats" -f null - 2>&1 |
    awk '/Peak level dB:/ { print $NF; exit }'
}

for kind in mp4 webm; do
  run_in "$WORK" --keys "$WORK/beeps.keys" --record "$WORK/beeps.$kind" tiny.asc 3
  expect_status 0
  [ "$(stream_types "$WORK/beeps.$kind")" = "video audio" ] || fail "$kind: streams $(stream_types "$WORK/beeps.$kind") after beeps"
  # The sound track put beside the pictures keeps their aspect and their
  # start at 0.
  shown_at_four_by_three "$WORK/beeps.$kind"
  # Nine frames: the first five each followed by a beep of 100 ms, then four
  # at 70 Hz.
  [ "$(video_field "$WORK/beeps.$kind" nb_read_frames)" -eq 9 ] || fail "$kind: $(video_field "$WORK/beeps.$kind" nb_read_frames) frames"
  near "$(container_duration "$WORK/beeps.$kind")" 0.557 0.012 || fail "$kind: $(container_duration "$WORK/beeps.$kind") s"
  high=$(frequency "$WORK/beeps.$kind" 0.02 0.28)
  low=$(frequency "$WORK/beeps.$kind" 0.32 0.48)
  near "$high" 3500 40 || fail "$kind: $high Hz where 3500 Hz sounds"
  near "$low" 700 15 || fail "$kind: $low Hz where 700 Hz sounds"
  silence=$(peak "$WORK/beeps.$kind" 0.52)
  awk -v p="$silence" 'BEGIN { exit !(p == "-inf" || p < -40) }' || fail "$kind: $silence dB after the beeps"

  run_in "$WORK" --keys "$WORK/quiet.keys" --record "$WORK/quiet.$kind" tiny.asc 3
  expect_status 0
  [ "$(stream_types "$WORK/quiet.$kind")" = video ] || fail "$kind: streams $(stream_types "$WORK/quiet.$kind") without a beep"
  shown_at_four_by_three "$WORK/quiet.$kind"
done

# GIF and APNG hold no sound; the beeps still time their frames.
run_in "$WORK" --fps 50 --keys "$WORK/beeps.keys" --record "$WORK/beeps.apng" tiny.asc 3
expect_status 0
near "$(container_duration "$WORK/beeps.apng")" 0.58 0.011 || fail "apng: $(container_duration "$WORK/beeps.apng") s"
echo "record_sound: ok"
