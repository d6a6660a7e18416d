#!/usr/bin/env bash
# The third frame of an automatic run of samples/small.asc (angles 3, 5, 0) in
# every shading mode and every screen mode, against the stored baselines.
# UPDATE_BASELINES=1 writes the baselines instead.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.bash" "$@"

failed=0
for screen in 1 2 3 4; do
  for shading in 1 2 3 5 6 7 9 10; do
    name="small_screen${screen}_shading${shading}.png"
    key_script "$WORK/keys" "ab$screen" 3
    rm -rf "$WORK/frames"
    run_in "$SAMPLES" --keys "$WORK/keys" --capture "$WORK/frames" small.asc "$shading" 3 5 0
    expect_status 0
    frame="$WORK/frames/frame-00003.png"
    [ -f "$frame" ] || fail "$name: no third frame"
    if [ "${UPDATE_BASELINES:-}" = 1 ]; then
      cp "$frame" "$BASELINES/$name"
    elif [ ! -f "$BASELINES/$name" ]; then
      echo "missing baseline $name" >&2
      failed=1
    elif ! "$FRAMEDIFF" "$frame" "$BASELINES/$name" > "$WORK/framediff"; then
      echo "$name differs:" >&2
      head -5 "$WORK/framediff" >&2
      failed=1
    fi
  done
done
[ "$failed" -eq 0 ] || fail "frames differ from their baselines"
