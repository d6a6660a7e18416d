#!/usr/bin/env bash
# Quick taps in the window: under Xvfb, xdotool taps 2 and 5 in turn, ten
# times, each press and release about a millisecond apart, so that both
# reach the window between two frames. Every tap is held at one delivery
# point at least (a frame shown between its make and its break code), and
# the viewer acts on each: every 5 loads the red palette again.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.bash" "$@"
require_tools Xvfb xdotool
start_xvfb
cp "$SAMPLES/scene.asc" "$WORK/"

frames() { find "$WORK/taps" -name 'frame-*.png' 2> /dev/null | wc -l; }
frames_at_least() { [ "$(frames)" -ge "$1" ]; }
wait_frames() { wait_until frames_at_least $(($(frames) + $1)) || fail "taps: no more frames"; }

(cd "$WORK" && exec timeout 60 "$TROVAK" --fps 30 --close-at-end --trace taps.trace \
  --window-capture taps scene.asc 5 < <(printf '  1') > taps.out 2> taps.err) &
VIEWER=$!
CHILD_PIDS+=("$VIEWER")
WINDOW=$(find_window "$TROVAK_TITLE" "$VIEWER") ||
  fail "taps: no window ($(head -c 300 "$WORK/taps.err"))"
wait_until frames_at_least 2 || fail "taps: the loop shows no frames"
xdotool windowfocus --sync "$WINDOW"

for _ in 1 2 3 4 5; do
  for digit in 2 5; do
    xdotool key --delay 2 "$digit"
    wait_frames 2
  done
done
xdotool keydown Escape
status=0
wait "$VIEWER" || status=$?
xdotool keyup Escape
[ "$status" -eq 0 ] || fail "taps: exit status $status ($(head -c 300 "$WORK/taps.err"))"

# The loop's events, from its first frame until the handler's removal.
loop=$(sed -n '/^vector 9 set$/,/^vector 9 set$/p' "$WORK/taps.trace" | sed -n '/^show$/,$p')
# Each digit's make code, then frames, then its break code: "2 s 2r" for a
# tap of 2 seen in one frame or more.
taps=$(awk '/^key 0x03$/ { printf "2 " } /^key 0x83$/ { printf "2r " }
  /^key 0x06$/ { printf "5 " } /^key 0x86$/ { printf "5r " }
  /^show$/ { printf "s " }' <<< "$loop" | sed -E 's/(s )+/s /g')
expected=$(printf '2 s 2r s 5 s 5r s %.0s' 1 2 3 4 5)
[[ "$taps " == *"$expected"* ]] || fail "taps: not every tap held over a frame: $taps"
uploads=$(grep -c '^dac 256$' <<< "$loop" || true)
[ "$uploads" -eq 5 ] || fail "taps: $uploads palette loads for five taps of 5"
echo "$SCRIPT_NAME: ok"
