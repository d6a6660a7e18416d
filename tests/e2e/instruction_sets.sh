#!/usr/bin/env bash
# The frame's arithmetic forced to each instruction set this CPU runs with
# TROVAK_SIMD gives the frames of the plain code, on one thread and on
# several; a name that is none of them, or one the CPU does not run, stops
# the run before it starts with a line that says so, status 2.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.bash" "$@"

cp "$SAMPLES"/*.TGA "$SAMPLES"/*.dat "$SAMPLES/small.asc" "$WORK/"
"$BUILD/make_samples" --large "$WORK/ring.asc" 3000 --mapped > /dev/null

# The sets this CPU runs, besides the plain code.
sets=(sse2)
grep -qw avx2 /proc/cpuinfo && sets+=(avx2)
grep -qw avx512f /proc/cpuinfo && grep -qw avx512bw /proc/cpuinfo &&
  grep -qw avx512dq /proc/cpuinfo && grep -qw avx512vl /proc/cpuinfo && sets+=(avx512)

# run_set SET THREADS NAME ARGS...: frames in $WORK/NAME-SET-THREADS.
run_set() {
  local set=$1 threads=$2 name=$3
  shift 3
  rm -rf "$WORK/$name-$set-$threads"
  TROVAK_SIMD=$set run_in "$WORK" --threads "$threads" --keys "$WORK/keys" \
    --capture "$WORK/$name-$set-$threads" "$@"
  expect_status 0
}

for scene in small ring; do
  for screen in 1 4; do
    for shading in 3 5 9; do
      name="$scene-$screen-$shading"
      key_script "$WORK/keys" "ab$screen" 3
      run_set scalar 1 "$name" "$scene.asc" "$shading" 5 9 3
      frames=$(find "$WORK/$name-scalar-1" -name 'frame-*.png' | wc -l)
      [ "$frames" -gt 0 ] || fail "$name: no frames"
      for set in "${sets[@]}"; do
        for threads in 1 5; do
          run_set "$set" "$threads" "$name" "$scene.asc" "$shading" 5 9 3
          for frame in "$WORK/$name-scalar-1"/frame-*.png; do
            same_frames "$frame" "$WORK/$name-$set-$threads/$(basename "$frame")"
          done
        done
      done
    done
  done
done

# Names that cannot be put in force.
key_script "$WORK/keys" "ab1" 1
TROVAK_SIMD=AVX2 run_in "$WORK" --keys "$WORK/keys" small.asc 3 5 9 3
expect_status 2
grep -qx 'trovak: TROVAK_SIMD=AVX2: not one of scalar, sse2, avx2, avx512, wasm128' "$WORK/stderr" ||
  fail "an unknown name: $(cat "$WORK/stderr")"
[ ! -s "$WORK/stdout" ] || fail "an unknown name: the run started"
TROVAK_SIMD=wasm128 run_in "$WORK" --keys "$WORK/keys" small.asc 3 5 9 3
expect_status 2
grep -q '^trovak: TROVAK_SIMD=wasm128: this CPU or build does not run it (it runs scalar, sse2' \
  "$WORK/stderr" || fail "a set not run here: $(cat "$WORK/stderr")"
# Empty is as if unset.
TROVAK_SIMD= run_in "$WORK" --keys "$WORK/keys" small.asc 3 5 9 3
expect_status 0
# --version and --help do not look at it.
TROVAK_SIMD=bogus run_in "$WORK" --version
expect_status 0
