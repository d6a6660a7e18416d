#!/usr/bin/env bash
# `make demo` with a display runs by itself: under Xvfb, scripts/demo shows the
# text screens, the rotation and the closing report in the window, then ends
# with status 0 with no key pressed and no terminal.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.bash" "$@"
require_tools Xvfb xdotool
start_xvfb

set +e
timeout 240 "$ROOT/scripts/demo" "$BUILD" > "$WORK/demo.out" 2> "$WORK/demo.err" < /dev/null &
demo=$!
CHILD_PIDS+=("$demo")
timeout 60 xdotool search --sync --onlyvisible --name '^trovak( - |$)' > /dev/null
found=$?
wait "$demo"
status=$?
set -e
[ "$found" -eq 0 ] || fail "the demo opened no window ($(head -c 300 "$WORK/demo.err"))"
[ "$status" -eq 0 ] || fail "the demo ended with status $status ($(head -c 300 "$WORK/demo.err"))"
grep -qx 'Cameras = 1, Lights = 2 ' "$WORK/demo.out" || fail "the demo did not read the scene"
grep -Eq '^Time taken = [ 0-9]*[0-9]\.[0-9][0-9] seconds$' "$WORK/demo.out" ||
  fail "the rotation did not run"
grep -q 'Thanks for watching TROVAK' "$WORK/demo.out" || fail "no closing report"
echo "$SCRIPT_NAME: ok"
