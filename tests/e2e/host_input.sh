#!/usr/bin/env bash
# Headless keys: key scripts and standard input, and the rule that a run
# waiting for a key that can no longer come ends with one line and status 2.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.bash" "$@"
write_tiny_scene "$WORK/tiny.asc"
cd "$WORK"

# run NAME STDIN ARGS...: status in $status, stderr in NAME.err
run() {
  local name=$1 input=$2
  shift 2
  set +e
  printf "$input" | timeout 60 "$TROVAK" --headless "$@" > "$name.out" 2> "$name.err"
  status=$?
  set -e
}
expect() {  # expect NAME STATUS [STDERR LINE]
  [ "$status" -eq "$2" ] || fail "$1: status $status, expected $2: $(head -c 300 "$1.err")"
  if [ $# -ge 3 ]; then
    [ "$(cat "$1.err")" = "$3" ] || fail "$1: standard error '$(cat "$1.err")'"
  fi
}

# A key script that ends in the text screens.
printf 'type "a"\n' > short.keys
run short "" --keys short.keys tiny.asc 5
expect short 2 "trovak: no more keys (key script ended) while waiting for a key"

# A key script whose last key reaches the interactive loop without Esc.
printf 'type "ab1"\nframe 2\ntap Up\n' > noesc.keys
run noesc "" --keys noesc.keys --trace noesc.trace tiny.asc 5
expect noesc 2 "trovak: no more keys (key script ended) while waiting for a key"
grep -q '^key 0xC8$' noesc.trace || fail "noesc: the tap's release was not delivered"

# The same with Esc ends normally.
printf 'type "ab1"\nframe 3\ntap Esc\n' > esc.keys
run esc "" --keys esc.keys --trace esc.trace tiny.asc 5
expect esc 0 ""
[ "$(grep -c '^show$' esc.trace)" -eq 2 ] || fail "esc: $(grep -c '^show$' esc.trace) frames, expected 2"

# Standard input: each byte a key; Esc ends the interactive loop.
run pipe 'ab1\033' --trace pipe.trace tiny.asc 5
expect pipe 0 ""
grep -q '^key 0x01$' pipe.trace || fail "pipe: Esc was not delivered"

# Standard input that ends while the interactive loop runs.
run pipeend 'ab1' tiny.asc 5
expect pipeend 2 "trovak: no more keys (standard input ended) while waiting for a key"

# The automatic run polls: no key needed to end it, 500 frames.
run auto 'ab1' --trace auto.trace tiny.asc 5 3
expect auto 0 ""
[ "$(grep -c '^show$' auto.trace)" -eq 500 ] || fail "auto: not 500 frames"

# Options.
run version "" --version
expect version 0 ""
[ "$(cat version.out)" = "trovak 1.0.0" ] || fail "version: $(cat version.out)"
run help "" --help
expect help 0 ""
grep -q -- '--keys FILE' help.out || fail "help lacks --keys"
run unknown "" --frobnicate tiny.asc
expect unknown 2 "trovak: unknown option --frobnicate (see trovak --help)"
printf 'type "a"\npress Bogus\n' > bad.keys
run badkeys "" --keys bad.keys tiny.asc
expect badkeys 2 "trovak: key script bad.keys line 2: unknown key name 'Bogus'"

# Stats: one line on standard error after the run.
run stats 'ab1' --stats tiny.asc 5 3
expect stats 0
grep -Eq '^trovak: frames 500, ms per frame min [0-9.]+ median [0-9.]+ max [0-9.]+, [0-9.]+ frames per second$' stats.err ||
  fail "stats: $(cat stats.err)"
echo "host input: ok"
