#!/usr/bin/env bash
# Limits: a key script holds at most 1 MiB, and a run that runs out of memory
# anywhere (ulimit -v) ends with "Out of memory" and status 1, never with an
# abort.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.bash" "$@"
cd "$WORK"
write_tiny_scene tiny.asc

# keys_refused NAME FILE MESSAGE
keys_refused() {
  run_in "$WORK" --keys "$2" tiny.asc 5
  [ "$status" -eq 2 ] || fail "$1: status $status ($(head -c 300 "$WORK/stderr"))"
  [ "$(cat "$WORK/stderr")" = "trovak: $3" ] || fail "$1: standard error '$(head -c 300 "$WORK/stderr")'"
}
limit='longer than 1048576 bytes (1 MiB), the most a key script may hold'
keys_refused zero /dev/zero "the key script /dev/zero is $limit"
# Exactly the limit is read; a byte more is refused.
{
  printf 'type "  5"\n'
  head -c $((1048576 - 12)) /dev/zero | tr '\0' '#'
  printf '\n'
} > full.keys
[ "$(stat -c %s full.keys)" -eq 1048576 ] || fail "full.keys is $(stat -c %s full.keys) bytes"
run_in "$WORK" --keys full.keys tiny.asc 5
expect_status 0
{ cat full.keys; printf '#'; } > over.keys
keys_refused over over.keys "the key script over.keys is $limit"
keys_refused folder "$WORK" "cannot read the key script $WORK: Is a directory"
keys_refused missing none.keys "cannot read the key script none.keys: No such file or directory"

# Memory: from the least address space in which trovak starts at all, up in
# steps of 1 MiB until a run succeeds, every run ends with status 0 or with
# "Out of memory" and status 1, nothing on standard error. Some limits are
# met by the host before the viewer runs, some while the scene is read, some
# in the graphics mode. A sanitizer build reserves terabytes of address space
# and cannot run under ulimit -v.
if grep -Eq '^TROVAK_(THREAD_)?SANITIZE:BOOL=ON' "$BUILD/CMakeCache.txt" 2> /dev/null; then
  echo "input_limits: a sanitizer build cannot run under ulimit -v; memory limits not tested"
  echo "input limits: ok"
  exit 0
fi
"$BUILD/make_samples" --large big.asc 32600 > /dev/null
key_script menu.keys "  1" 3
start=2048
until (ulimit -v "$start" && exec "$TROVAK" --version > /dev/null 2>&1); do
  start=$((start + 1024))
  [ "$start" -lt 1048576 ] || fail "trovak --version never ran under ulimit -v"
done
host_side=0 reading=0 drawing=0
for ((kib = start; ; kib += 1024)); do
  set +e
  (ulimit -v "$kib" && exec "$TROVAK" --headless --keys menu.keys big.asc 5 3 > out 2> err < /dev/null)
  status=$?
  set -e
  [ "$status" -eq 0 ] && break
  [ "$status" -eq 1 ] || fail "under $kib KiB: status $status ($(head -c 300 err))"
  [ ! -s err ] || fail "under $kib KiB: standard error '$(head -c 300 err)'"
  [ "$(tail -1 out)" = "Out of memory" ] || fail "under $kib KiB: the output ends '$(tail -1 out)'"
  if ! grep -q '^Loading' out; then
    host_side=$((host_side + 1))
  elif ! grep -q '^Press a key' out; then
    reading=$((reading + 1))
  else
    drawing=$((drawing + 1))
  fi
  [ "$kib" -lt $((start + 512 * 1024)) ] || fail "no run succeeded under $kib KiB"
done
[ "$host_side" -gt 0 ] && [ "$reading" -gt 0 ] ||
  fail "out of memory in the host $host_side times, while reading $reading times"
echo "input limits: ok (out of memory in the host $host_side, reading $reading, later $drawing times)"
