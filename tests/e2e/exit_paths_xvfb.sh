#!/usr/bin/env bash
# The ways out of a run in the window, against what must hold afterwards (as
# exit_paths.sh does for headless runs): closing the window, a signal, and
# Ctrl+C in the terminal the keys come from. The terminal is as it was, the
# run ended as the way out would end it, the trace holds every frame shown
# and --stats printed its line. Last, a screenshot that cannot be written.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.bash" "$@"
require_tools Xvfb xdotool python3
python3 -c 'import ctypes; ctypes.CDLL("libX11.so.6")' 2> /dev/null || {
  echo "$SCRIPT_NAME: no python3 with libX11 to send the close message; skipped"
  exit 0
}
start_xvfb
export -f send_close
write_tiny_scene "$WORK/tiny.asc"
cd "$WORK"

# The keys from the counts screen to the interactive loop in the window.
TO_LOOP=(wait:'Press a key' keys:' ' wait:'Press a key' keys:' ' wait:'[5] Exit' keys:1
  run:'xdotool search --sync --onlyvisible --name "^trovak( - |$)" > /dev/null' sleep:0.5)

# row NAME ENDING STEP...
row() {
  local name=$1 ending=$2
  shift 2
  python3 "$HERE/pty_run.py" --log "$name.log" "$@" -- \
    "$TROVAK" --fps 60 --trace "$name.trace" --stats tiny.asc 5 \
    > "$name.result" 2> "$name.err" || fail "$name: $(cat "$name.err")"
  grep -qx "$ending" "$name.result" || fail "$name: $(tr '\n' ' ' < "$name.result"), expected $ending"
  grep -qx 'terminal restored' "$name.result" || fail "$name: the terminal was left raw"
  local stats frames shows
  stats=$(grep '^trovak: frames ' "$name.err") || fail "$name: no statistics: $(cat "$name.err")"
  frames=$(sed -E 's/^trovak: frames ([0-9]+).*/\1/' <<< "$stats")
  shows=$(grep -c '^show$' "$name.trace" || true)
  [ "$frames" -gt 0 ] || fail "$name: no frames shown"
  [ "$shows" -eq "$frames" ] || fail "$name: $shows frames in the trace, $frames shown"
}

row closed 'exit 0' "${TO_LOOP[@]}" \
  run:'send_close "$(xdotool search --onlyvisible --name "^trovak( - |$)" | head -1)"'
grep -aq 'Time taken = ' closed.log || fail "closed: no time line"
row terminated 'signal TERM' "${TO_LOOP[@]}" signal:TERM
row ctrl-c 'signal INT' "${TO_LOOP[@]}" keys:'\x03'

# A screenshot (F12) that cannot be written, under a file size limit of 0:
# reported once with its reason, no file left, and the run, closed as usual,
# ends with status 3.
WINDOW_ID='"$(xdotool search --onlyvisible --name "^trovak( - |$)" | head -1)"'
python3 "$HERE/pty_run.py" --log shot.log "${TO_LOOP[@]}" \
  run:"xdotool windowfocus --sync $WINDOW_ID && xdotool key F12" sleep:0.5 \
  run:"send_close $WINDOW_ID" -- \
  bash -c 'ulimit -f 0 && exec "$0" "$@" 2>&1' "$TROVAK" --fps 60 tiny.asc 5 \
  > shot.result 2> shot.err || fail "shot: $(cat shot.err)"
grep -qx 'exit 3' shot.result || fail "shot: $(tr '\n' ' ' < shot.result), expected exit 3"
grep -qx 'terminal restored' shot.result || fail "shot: the terminal was left raw"
# Standard error, which the limit would stop too, goes to the terminal.
[ "$(grep -ac 'cannot write' shot.log)" -eq 1 ] &&
  grep -aq '^trovak: cannot write the screenshot /.*/trovak-shot-001.png: File too large' shot.log ||
  fail "shot: $(grep -a 'trovak:' shot.log)"
[ -z "$(find . -name '*shot*.png*')" ] || fail "shot: a file was left: $(find . -name '*shot*.png*')"
echo "$SCRIPT_NAME: ok"
