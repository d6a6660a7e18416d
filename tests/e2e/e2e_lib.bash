# Shared by the end-to-end scripts. Sourced with the
# script's arguments: $1 the trovak binary, $2 the build folder.
set -euo pipefail

TROVAK=$(realpath "$1")
BUILD=$(realpath "$2")
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
SAMPLES="$ROOT/samples"
EXPECTED="$HERE/expected"
BASELINES="$HERE/baselines"
FRAMEDIFF="$BUILD/framediff"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# One triangle facing the default camera; no lights and no camera.
write_tiny_scene() {
  cp "$HERE/fixtures/tiny.asc" "$1"
}

# terminate PID: sends the process SIGTERM and sets status to how it ended.
terminate() {
  kill -TERM "$1"
  set +e
  wait "$1"
  status=$?
  set -e
}

# A key script: the text screens' keys, then the menu choice, and a key that
# ends an automatic run once the given number of frames has been shown
# (none when the frame count is omitted).
#   key_script FILE "TYPED" [FRAMES]
key_script() {
  {
    printf 'type "%s"\n' "$2"
    if [ -n "${3:-}" ]; then
      printf 'frame %d\ntype "x"\n' "$(($3 + 1))"
    fi
  } > "$1"
}

# run_in DIR ARGS...: runs trovak headless in DIR with the host options and
# viewer arguments given; standard output in $WORK/stdout, standard error in
# $WORK/stderr, the exit status in $status.
run_in() {
  local dir=$1
  shift
  set +e
  (cd "$dir" && "$TROVAK" --headless "$@" > "$WORK/stdout" 2> "$WORK/stderr" < /dev/null)
  status=$?
  set -e
}

expect_status() {
  [ "$status" -eq "$1" ] || fail "exit status $status, expected $1 ($(head -c 400 "$WORK/stderr"))"
}

# Standard output byte for byte against an expected file, with the time line
# checked by its pattern and then stood in for by "Time taken = * seconds".
expect_stdout() {
  local expected="$EXPECTED/$1"
  local pattern='^Time taken = [ 0-9]*[0-9]\.[0-9][0-9] seconds$'
  if grep -q '^Time taken' "$WORK/stdout"; then
    grep '^Time taken' "$WORK/stdout" | grep -Eq "$pattern" || fail "time line: $(grep '^Time taken' "$WORK/stdout")"
  fi
  sed -E 's/^Time taken = [ 0-9]*[0-9]\.[0-9][0-9] seconds$/Time taken = * seconds/' "$WORK/stdout" > "$WORK/stdout.cmp"
  if ! cmp -s "$WORK/stdout.cmp" "$expected"; then
    diff "$WORK/stdout.cmp" "$expected" | head -20 >&2 || true
    fail "standard output differs from $1"
  fi
}

# same_frames A B: the two PNG frames show the same pixels.
same_frames() {
  "$FRAMEDIFF" "$1" "$2" > "$WORK/framediff" || { head -5 "$WORK/framediff" >&2; fail "$1 and $2 differ"; }
}

different_frames() {
  if "$FRAMEDIFF" "$1" "$2" > /dev/null; then fail "$1 and $2 are the same"; fi
}
