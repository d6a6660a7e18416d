# Shared by the recording scripts: decoding what was written with FFmpeg's
# own tools. Sourced after e2e_lib.bash.

if ! command -v ffmpeg > /dev/null || ! command -v ffprobe > /dev/null; then
  echo "$(basename "$0" .sh): ffmpeg and ffprobe are not installed; skipped"
  exit 0
fi

# decoded FILE OUT: every frame of the file as it decodes, 8-bit RGB, one
# after another (no frame dropped or repeated for timing).
decoded() {
  ffmpeg -y -nostdin -v error -i "$1" -map 0:v -fps_mode passthrough -f rawvideo -pix_fmt rgb24 "$2" ||
    fail "$1 does not decode"
}

# captured DIR OUT: the captured frames of DIR in the same form.
captured() {
  ffmpeg -y -nostdin -v error -i "$1/frame-%05d.png" -f rawvideo -pix_fmt rgb24 "$2" || fail "$1 unreadable"
}

# video_field FILE FIELD: one field of the picture stream, frames counted.
video_field() {
  ffprobe -v error -count_frames -select_streams v -show_entries "stream=$2" \
    -of default=noprint_wrappers=1:nokey=1 "$1"
}

# container_duration FILE: how long the file plays, in seconds: the
# container's duration, or where it keeps none (APNG) the end of the last
# frame.
container_duration() {
  local seconds
  seconds=$(ffprobe -v error -show_entries format=duration -of default=noprint_wrappers=1:nokey=1 "$1")
  if [ "$seconds" = N/A ]; then
    seconds=$(ffprobe -v error -select_streams v -show_entries packet=pts_time,duration_time \
      -of csv=print_section=0 "$1" | awk -F, 'END { print $1 + $2 }')
  fi
  echo "$seconds"
}

# stream_types FILE: the kinds of its streams, e.g. "video audio".
stream_types() {
  ffprobe -v error -show_entries stream=codec_type -of default=noprint_wrappers=1:nokey=1 "$1" |
    tr '\n' ' ' | sed 's/ $//'
}

# near A B TOLERANCE: true when |A - B| <= TOLERANCE.
near() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { d = a - b; exit !(d <= t && -d <= t) }'; }

# shown_at_four_by_three FILE: fails unless the picture is shown at 4:3 (the
# sample aspect the container keeps times the size) and its first frame
# starts at time 0.
shown_at_four_by_three() {
  local aspect first
  aspect=$(video_field "$1" display_aspect_ratio)
  [ "$aspect" = 4:3 ] || fail "$1: shown at $aspect (sample aspect $(video_field "$1" sample_aspect_ratio))"
  first=$(ffprobe -v error -select_streams v -show_entries packet=pts_time -of csv=p=0 "$1" | sort -g | head -n 1)
  near "$first" 0 0.0000005 || fail "$1: the first frame starts at $first s"
}
