#!/usr/bin/env bash
# A scene whose model does not fit in the memory the run may have (ulimit -v):
# "Out of memory" as the last line, status 1, nothing on standard error and
# no abort, wherever in the reading the memory runs out. With room to spare
# the same scene reads and reaches the menu.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.bash" "$@"

if grep -Eq '^TROVAK_(THREAD_)?SANITIZE:BOOL=ON' "$BUILD/CMakeCache.txt" 2>/dev/null; then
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

# What the run needs besides the model: the least limit, to within 2 MB, under
# which the tiny scene reaches the menu (found by halving; the libraries alone
# take hundreds of megabytes of address space).
reaches_menu() {
  run_limited "$1" tiny.asc
  [ "$status" -eq 0 ] && grep -q 'Exit' "$WORK/stdout"
}
low=8192
high=8388608
reaches_menu "$high" || fail "the tiny scene does not reach the menu even with 8 GB"
while [ $((high - low)) -gt 2048 ]; do
  middle=$(((low + high) / 2))
  if reaches_menu "$middle"; then high=$middle; else low=$middle; fi
done
base=$high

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
