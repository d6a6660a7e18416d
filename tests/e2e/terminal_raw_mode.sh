#!/usr/bin/env bash
# Keys from a real terminal: trovak reads them in raw mode (no echo, no line
# buffering) and gives the terminal back as it found it on every way out: a
# normal end, Ctrl+C (SIGINT) and SIGTERM. The terminal is a tmux pane.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.bash" "$@"

if ! command -v tmux > /dev/null; then
  echo "terminal_raw_mode: tmux is not installed; skipped"
  exit 0
fi
write_tiny_scene "$WORK/tiny.asc"
# A server of its own, its socket in the work folder that the script removes.
tmux_() { tmux -S "$WORK/tmux.socket" "$@"; }
trap 'tmux_ kill-server 2> /dev/null || true; rm -rf "$WORK"' EXIT

# wait_for FILE: polls until the file exists (at most two minutes, for slow
# sanitizer builds on a busy machine).
wait_for() {
  for _ in $(seq 1200); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  fail "$1 never appeared"
}

# start NAME ARGS...: runs trovak headless in the foreground of a fresh pane,
# recording the terminal's settings before and after, its pid and its exit
# status. The pane's shell traps SIGINT so that it outlives trovak's (a trap,
# not an ignore, which trovak would inherit and keep).
start() {
  local name=$1
  shift
  tmux_ new-session -d -s "$name" -x 100 -y 40 \
    "cd '$WORK'; trap : INT; stty -g > $name.before
     sh -c 'echo \$\$ > $name.pid; exec \"\$0\" \"\$@\"' '$TROVAK' --headless $* > $name.out 2> $name.err
     echo \$? > $name.status; stty -g > $name.after; sleep 60"
  wait_for "$WORK/$name.pid"
  # Raw mode is on once the counts screen waits for its key.
  for _ in $(seq 1200); do grep -q 'Press a key' "$WORK/$name.out" 2> /dev/null && return; sleep 0.1; done
  fail "$name: the counts screen never came"
}
keys() { tmux_ send-keys -t "$1" "${@:2}"; }
# finished NAME STATUS: the run ended with STATUS and the terminal is as before.
finished() {
  wait_for "$WORK/$1.status"
  [ "$(cat "$WORK/$1.status")" = "$2" ] || fail "$1: status $(cat "$WORK/$1.status"), expected $2"
  wait_for "$WORK/$1.after"
  cmp -s "$WORK/$1.before" "$WORK/$1.after" || fail "$1: terminal settings not restored"
}

# A normal run: the keys pass the screens, choose mode 1, and an automatic
# run of 500 frames ends by itself. Raw mode echoes nothing typed.
start normal tiny.asc 5 2 3 0
keys normal Space
keys normal q
keys normal 1
finished normal 0
grep -q '^Time taken = ' "$WORK/normal.out" || fail "normal: no time line"
tmux_ capture-pane -p -t normal | grep -q 'q' && fail "normal: a typed key was echoed"

# Ctrl+C in the viewer, which would otherwise wait for keys for ever.
start interrupted tiny.asc 5
keys interrupted Space Space 1
for _ in $(seq 1200); do grep -q 'Installing alternative' "$WORK/interrupted.out" && break; sleep 0.1; done
keys interrupted C-c
finished interrupted 130

# SIGTERM from outside.
start terminated tiny.asc 5
keys terminated Space Space 1
for _ in $(seq 1200); do grep -q 'Installing alternative' "$WORK/terminated.out" && break; sleep 0.1; done
kill -TERM "$(cat "$WORK/terminated.pid")"
finished terminated 143
