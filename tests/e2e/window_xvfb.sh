#!/usr/bin/env bash
# The window shows exactly the frames the headless capture writes: under Xvfb,
# what the renderer read back from the window (--window-capture, at 1:1) is
# compared pixel by pixel with --capture of the same run, in each screen mode.
set -euo pipefail
TROVAK=$(realpath "$1")
BUILD=$(realpath "$2")
FRAMEDIFF="$BUILD/framediff"
if ! command -v Xvfb > /dev/null; then
  echo "window_xvfb: Xvfb is not installed; skipped"
  exit 0
fi
[ -x "$FRAMEDIFF" ] || { echo "FAIL: $FRAMEDIFF is not built" >&2; exit 1; }
WORK=$(mktemp -d)
XVFB_PID=
cleanup() {
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2> /dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A free display number, then the server, waited for until it answers.
display=
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
    display=$n
    break
  fi
done
[ -n "$display" ] || fail "no free X display number"
Xvfb ":$display" -screen 0 1600x1200x24 -nolisten tcp > "$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  sleep 0.1
done
[ -e "/tmp/.X11-unix/X$display" ] || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"

cat > "$WORK/tiny.asc" <<'ASC'
Named object: "Tri"
Tri-mesh, Vertices: 3     Faces: 1
Vertex list:
Vertex 0:  X: -50.0     Y: 0.0     Z: -50.0
Vertex 1:  X: 50.0     Y: 0.0     Z: -50.0
Vertex 2:  X: 0.0     Y: 0.0     Z: 50.0
Face list:
Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1
ASC
# The X and GL libraries that SDL loads keep allocations until exit, which a
# sanitizer build would report as leaks that are not ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
cd "$WORK"
for choice in 1 2 3 4; do
  printf 'type "ab%s"\nframe 5\ntype "x"\n' "$choice" > keys
  rm -rf headless window
  set +e
  DISPLAY=":$display" SDL_AUDIODRIVER=dummy timeout 120 "$TROVAK" --fps 0 --keys keys \
    --capture headless --window-capture window tiny.asc 5 7 3 > out.txt 2> err.txt < /dev/null
  status=$?
  set -e
  [ "$status" -eq 0 ] || fail "menu $choice: status $status: $(head -c 300 err.txt)"
  count=$(ls headless | wc -l)
  [ "$count" -eq 4 ] || fail "menu $choice: $count headless frames, expected 4"
  [ "$(ls window | wc -l)" -eq "$count" ] || fail "menu $choice: $(ls window | wc -l) window frames"
  for frame in headless/*.png; do
    name=$(basename "$frame")
    "$FRAMEDIFF" "$frame" "window/$name" > diff.txt ||
      { head -5 diff.txt >&2; fail "menu $choice: $name differs in the window"; }
  done
done
echo "window_xvfb: ok"
