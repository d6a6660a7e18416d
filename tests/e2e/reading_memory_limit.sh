#!/usr/bin/env bash
# A scene whose model does not fit in the memory the run may have (ulimit -v):
# "Out of memory" as the last line, status 1, nothing on standard error and
# no abort, wherever in the reading the memory runs out. With room to spare
# the same scene reads and reaches the menu.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.bash" "$@"

if grep -q '^TROVAK_SANITIZE:BOOL=ON' "$BUILD/CMakeCache.txt" 2>/dev/null; then
  echo "skipped: the sanitizers reserve more address space than such a limit allows"
  exit 0
fi

# run_limited KB SCENE: the run to the menu's exit with the address space
# limited to KB kilobytes.
run_limited() {
  set +e
  (ulimit -v "$1" && cd "$WORK" && "$TROVAK" --headless --keys keys "$2" 3 \
    > "$WORK/stdout" 2> "$WORK/stderr" < /dev/null)
  status=$?
  set -e
}

key_script "$WORK/keys" "  5"
write_tiny_scene "$WORK/tiny.asc"
"$BUILD/make_samples" --large "$WORK/large.asc" 150000 > /dev/null  # a model of about 40 MB

# The least of these limits under which the tiny scene reaches the menu: what
# the run needs besides the model.
base=""
for limit in 16384 24576 32768 49152 65536 98304 131072 196608 262144 393216 524288 1048576; do
  run_limited "$limit" tiny.asc
  if [ "$status" -eq 0 ] && grep -q 'Exit' "$WORK/stdout"; then
    base=$limit
    break
  fi
done
[ -n "$base" ] || fail "the tiny scene never reached the menu"

for extra in 0 4096 8192 16384; do
  run_limited $((base + extra)) large.asc
  expect_status 1
  [ "$(tail -n 1 "$WORK/stdout")" = "Out of memory" ] || fail "last line: $(tail -n 1 "$WORK/stdout")"
  [ ! -s "$WORK/stderr" ] || fail "standard error: $(head -c 300 "$WORK/stderr")"
done

run_limited $((base + 262144)) large.asc
expect_status 0
[ "$(grep -c '^Object has .* faces$' "$WORK/stdout")" -eq "$(grep -c 'Tri-mesh,' "$WORK/large.asc")" ] ||
  fail "the large scene was not read whole"
grep -q 'Exit' "$WORK/stdout" || fail "no menu after reading the large scene"
