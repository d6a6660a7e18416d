#!/usr/bin/env bash
# Every way out of a run, against what must hold afterwards: the terminal as
# it was (the run reads its keys from a pseudo-terminal in raw mode), the run
# ended as the signal would end it, and, for the signals that end a run
# through its own ending, the trace holding every frame shown and the --stats
# line printed. Only SIGKILL may leave the terminal raw.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.bash" "$@"

if ! command -v python3 > /dev/null; then
  echo "exit_paths: python3 is not installed; skipped"
  exit 0
fi
PTY_RUN="$HERE/pty_run.py"
write_tiny_scene "$WORK/tiny.asc"
cd "$WORK"
sanitized=false
grep -Eq '^TROVAK_(THREAD_)?SANITIZE:BOOL=ON' "$BUILD/CMakeCache.txt" 2> /dev/null && sanitized=true

# The keys from the counts screen to the interactive loop, mode 1.
TO_LOOP=(wait:'Press a key' keys:' ' wait:'Press a key' keys:' ' wait:'[5] Exit' keys:1
  wait:'Installing alternative keyboard handler' sleep:0.3)

# row NAME ENDING FLUSHED STEP...: runs tiny.asc in the interactive loop with
# the steps; ENDING is pty_run's line ("exit 0", "signal TERM"); FLUSHED yes
# when the trace and the statistics must be complete.
row() {
  local name=$1 ending=$2 flushed=$3
  shift 3
  python3 "$PTY_RUN" --log "$name.log" "$@" -- \
    "$TROVAK" --headless --fps 200 --trace "$name.trace" --stats tiny.asc 5 \
    > "$name.result" 2> "$name.err" || fail "$name: $(cat "$name.err")"
  check "$name" "$ending" "$flushed"
}

# check NAME ENDING FLUSHED: what row describes.
check() {
  local name=$1 ending=$2 flushed=$3
  grep -qx "$ending" "$name.result" || fail "$name: $(tr '\n' ' ' < "$name.result"), expected $ending"
  grep -qx 'terminal restored' "$name.result" || fail "$name: the terminal was left raw"
  [ "$flushed" = yes ] || return 0
  [ -f "$name.trace" ] || fail "$name: no trace file"
  local stats frames shows
  stats=$(grep '^trovak: frames ' "$name.err") || fail "$name: no statistics: $(cat "$name.err")"
  frames=$(sed -E 's/^trovak: frames ([0-9]+).*/\1/' <<< "$stats")
  shows=$(grep -c '^show$' "$name.trace" || true)
  [ "$shows" -eq "$frames" ] || fail "$name: $shows frames in the trace, $frames shown"
  ls -A | grep -q '\.part-' && fail "$name: a temporary file was left: $(ls -A | grep '\.part-')"
  return 0
}

row esc 'exit 0' yes "${TO_LOOP[@]}" keys:'\x1b'
[ "$(tail -1 esc.trace)" = 'mode 0x03' ] || fail "esc: the trace ends with $(tail -1 esc.trace)"
grep -aq 'Time taken = ' esc.log || fail "esc: no time line"

row ctrl-c 'signal INT' yes "${TO_LOOP[@]}" keys:'\x03'
for signal in TERM HUP QUIT PIPE USR1 ALRM; do
  row "$signal" "signal $signal" yes "${TO_LOOP[@]}" signal:"$signal"
done
# The same while the run waits for a key on the counts screen.
row waiting 'signal TERM' yes wait:'Press a key' sleep:0.3 signal:TERM
[ "$(cat waiting.trace)" = 'mode 0x03' ] || fail "waiting: trace $(cat waiting.trace)"

# Stopped with Ctrl+Z, the terminal is given back; raw again on continuing.
row stop 'exit 0' yes "${TO_LOOP[@]}" keys:'\x1a' stopped continue keys:'\x1b'
grep -qx 'stopped: terminal restored' stop.result || fail "stop: $(cat stop.result)"
grep -qx 'continued: terminal raw' stop.result || fail "stop: $(cat stop.result)"

# A fault restores the terminal and goes on to its own action (a sanitizer
# build reports it and exits with 1); nothing else is safe in its handler.
row abort 'signal ABRT' no "${TO_LOOP[@]}" signal:ABRT
# The sanitizers catch the fault and exit with their own status.
if grep -q '^TROVAK_THREAD_SANITIZE:BOOL=ON' "$BUILD/CMakeCache.txt" 2> /dev/null; then
  segv='exit 66'
elif $sanitized; then
  segv='exit 1'
else
  segv='signal SEGV'
fi
row segv "$segv" no "${TO_LOOP[@]}" signal:SEGV

# A broken pipe, as in `trovak --headless tiny.asc 5 | head -c 10` typed in
# a terminal: the first write after head has gone raises SIGPIPE.
row broken-pipe 'signal PIPE' yes --stdout-pipe 10 wait:TROVAK sleep:0.3 keys:' '
[ "$(head -1 broken-pipe.trace)" = 'mode 0x03' ] || fail "broken-pipe: trace $(cat broken-pipe.trace)"

# A wait on a pipe that never ends wakes up for the signal. The script holds
# the pipe open for writing and writes nothing.
mkfifo input.fifo
exec 7<> input.fifo
"$TROVAK" --headless --trace pipe.trace --stats tiny.asc 5 < input.fifo > pipe.out 2> pipe.err &
pipe_pid=$!
for _ in $(seq 1200); do grep -q 'Press a key' pipe.out 2> /dev/null && break; sleep 0.1; done
terminate "$pipe_pid"
exec 7>&-
[ "$status" -eq 143 ] || fail "pipe: status $status ($(cat pipe.err))"
[ "$(cat pipe.trace)" = 'mode 0x03' ] || fail "pipe: trace $(cat pipe.trace)"
grep -q '^trovak: frames 0 ' pipe.err || fail "pipe: no statistics: $(cat pipe.err)"
# So does the wait for a named pipe's writer, before a key script is read.
mkfifo keys.fifo
"$TROVAK" --headless --keys keys.fifo tiny.asc 5 > fifo.out 2> fifo.err &
fifo_pid=$!
sleep 0.3
terminate "$fifo_pid"
[ "$status" -eq 143 ] || fail "fifo: status $status ($(cat fifo.err))"
echo "exit paths: ok"
