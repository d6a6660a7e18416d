#!/usr/bin/env bash
# The recording and the window are modules that a run loads only when it
# needs them: --version, --help and headless runs map none of FFmpeg's,
# libimagequant's, SDL's or Xlib's libraries. The modules are found through
# the program's own file (beside it, through a link to it, and in lib/trovak
# of an installed tree); one that cannot be loaded is named with the reason,
# and the run stops with status 2.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.bash" "$@"
unset DISPLAY WAYLAND_DISPLAY

write_tiny_scene "$WORK/tiny.asc"
key_script "$WORK/keys" "ab1" 3
key_script "$WORK/exit.keys" "ab5"
heavy='lib(avcodec|avformat|avutil|swscale|swresample|imagequant|SDL2|X11)[-.]'

# loaded PROGRAM ARGS...: runs the program in $WORK as run_in does (no
# --headless of its own), and writes the files the loader opened to
# $WORK/loaded, one a line.
loaded() {
  local program=$1
  shift
  rm -f "$WORK"/ld.*
  set +e
  (cd "$WORK" && LD_DEBUG=files LD_DEBUG_OUTPUT="$WORK/ld" "$program" "$@" \
    > "$WORK/stdout" 2> "$WORK/stderr" < /dev/null)
  status=$?
  set -e
  sed -n 's/.*file=\([^ ]*\) .*/\1/p' "$WORK"/ld.* | sort -u > "$WORK/loaded"
}

expect_loaded() {
  grep -Eq "$1" "$WORK/loaded" || fail "$2: $1 not loaded"
}

expect_not_loaded() {
  ! grep -E "$1" "$WORK/loaded" > "$WORK/unexpected" ||
    fail "$2 loaded $(tr '\n' ' ' < "$WORK/unexpected")"
}

# Runs that need neither module.
for run in "--version" "--help" "--headless --keys exit.keys tiny.asc 5" "--keys keys tiny.asc 5 7 3"; do
  # shellcheck disable=SC2086
  loaded "$TROVAK" $run
  expect_status 0
  expect_not_loaded "trovak-(record|window)\\.so|$heavy" "trovak $run"
done

# --record loads the recording module and FFmpeg, not the window.
loaded "$TROVAK" --headless --keys keys --record run.gif tiny.asc 5 7 3
expect_status 0
[ -s "$WORK/run.gif" ] || fail "no recording"
expect_loaded "^$BUILD/trovak-record\\.so\$" "--record"
expect_loaded "libavcodec" "--record"
expect_not_loaded "trovak-window|SDL2" "--record"

# A display named but not answering: the window module is loaded, SDL cannot
# open the display (nor is a window drawn off screen), and the run is the
# headless one, which ends when the keys run out.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"  # SDL's own, at its failed start
DISPLAY=:trovak-none loaded timeout 60 "$TROVAK" tiny.asc 5
expect_status 2
expect_loaded "/trovak-window\\.so\$" "a named display"
grep -qx 'trovak: no more keys (standard input ended) while waiting for a key' "$WORK/stderr" ||
  fail "a display that does not answer: $(cat "$WORK/stderr")"
DISPLAY=:trovak-none loaded "$TROVAK" --headless --keys keys tiny.asc 5 7 3
expect_not_loaded "trovak-window|SDL2" "--headless with a display named"

# An installed tree (PREFIX/bin, PREFIX/lib/trovak), and a link to the program.
cmake --install "$BUILD" --prefix "$WORK/prefix" > "$WORK/install.log" || fail "install: $(cat "$WORK/install.log")"
[ -f "$WORK/prefix/lib/trovak/trovak-record.so" ] || fail "the recording module is not installed in lib/trovak"
[ -f "$WORK/prefix/lib/trovak/trovak-window.so" ] || fail "the window module is not installed in lib/trovak"
loaded "$WORK/prefix/bin/trovak" --headless --keys keys --record installed.mp4 tiny.asc 5 7 3
expect_status 0
[ -s "$WORK/installed.mp4" ] || fail "installed: no recording"
expect_loaded "^$WORK/prefix/lib/trovak/trovak-record\\.so\$" "installed"
mkdir "$WORK/links"
ln -s "$TROVAK" "$WORK/links/trovak"
loaded "$WORK/links/trovak" --headless --keys keys --record linked.apng tiny.asc 5 7 3
expect_status 0
expect_loaded "^$BUILD/trovak-record\\.so\$" "through a link"

# The program without its modules, or beside modules that cannot be loaded:
# one line naming the file and why, status 2, nothing written. The current
# folder and the library path are never searched.
mkdir "$WORK/alone"
cp "$TROVAK" "$WORK/alone/trovak"
cp "$BUILD/trovak-record.so" "$BUILD/trovak-window.so" "$WORK"
alone=$WORK/alone/trovak
refused() {
  [ "$status" -eq 2 ] || fail "$1: status $status"
  [ "$(cat "$WORK/stderr")" = "trovak: $2" ] || fail "$1: $(cat "$WORK/stderr")"
  [ ! -s "$WORK/stdout" ] || fail "$1: the run started"
  [ -z "$(find "$WORK" -name '.*.part-*' -o -name 'alone.*')" ] || fail "$1: left a file"
}
LD_LIBRARY_PATH=$WORK loaded "$alone" --headless --keys keys --record alone.gif tiny.asc 5 7 3
refused "no recording module" "cannot load the recording module trovak-record.so: it is neither beside $alone nor in $WORK/lib/trovak"
DISPLAY=:trovak-none LD_LIBRARY_PATH=$WORK loaded "$alone" --keys keys tiny.asc 5 7 3
refused "no window module" "cannot load the window module trovak-window.so: it is neither beside $alone nor in $WORK/lib/trovak (--headless runs without a window)"
DISPLAY=:trovak-none loaded "$alone" --headless --keys keys tiny.asc 5 7 3
expect_status 0

echo "not a module" > "$WORK/alone/trovak-record.so"
loaded "$alone" --headless --keys keys --record alone.mp4 tiny.asc 5 7 3
refused "a file that is no module" "cannot load the recording module $WORK/alone/trovak-record.so: file too short"

# A module whose library is gone, as when a package it needs was removed.
if command -v cc > /dev/null; then
  echo 'int gone(void) { return 1; }' | cc -shared -fPIC -x c - -o "$WORK/libtrovak-gone.so"
  echo 'int gone(void); int trovakOpenWindowHost(void) { return gone(); }' |
    cc -shared -fPIC -x c - -L"$WORK" -ltrovak-gone -o "$WORK/alone/trovak-window.so"
  rm "$WORK/libtrovak-gone.so"
  DISPLAY=:trovak-none loaded "$alone" --keys keys tiny.asc 5 7 3
  refused "a library gone" "cannot load the window module $WORK/alone/trovak-window.so: libtrovak-gone.so: cannot open shared object file: No such file or directory (--headless runs without a window)"
fi

echo "modules: ok"
