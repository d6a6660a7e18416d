#!/usr/bin/env bash
# make package's Debian package: lintian finds no error in it; it holds the
# programs, both modules, the desktop's files, the manual pages and the
# package's copyright and changelog, owned by root with Debian's modes, the
# binaries stripped; Depends covers the libraries of the programs and of both
# modules. Unpacked anywhere, the program runs and finds its modules.
source "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.bash" "$@"
need dpkg-deb dpkg-shlibdeps lintian desktop-file-validate man file

deb=$("$ROOT/packaging/make-deb" "$BUILD" "$WORK/out") || fail "make-deb failed"
version=$("$TROVAK" --version | sed -n 's/^trovak //p')
[[ $(basename "$deb") =~ ^trovak_${version//./\\.}-[0-9]+_$(dpkg --print-architecture)\.deb$ ]] ||
  fail "the package is named $(basename "$deb")"

lintian --fail-on error "$deb" > "$WORK/lintian" 2>&1 || fail "lintian: $(grep -v '^N' "$WORK/lintian")"
if grep -q '^E:' "$WORK/lintian"; then fail "lintian: $(grep '^E:' "$WORK/lintian")"; fi

# Every file with its mode and owner, and nothing but these.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $1, $2, $6 }' | sort > "$WORK/contents"
sort > "$WORK/expected" << 'LIST'
-rwxr-xr-x root/root usr/bin/trovak
-rwxr-xr-x root/root usr/bin/trovak-convert
-rw-r--r-- root/root usr/lib/trovak/trovak-record.so
-rw-r--r-- root/root usr/lib/trovak/trovak-window.so
-rw-r--r-- root/root usr/share/applications/trovak.desktop
-rw-r--r-- root/root usr/share/bash-completion/completions/trovak
-rw-r--r-- root/root usr/share/bash-completion/completions/trovak-convert
-rw-r--r-- root/root usr/share/doc/trovak/changelog.Debian.gz
-rw-r--r-- root/root usr/share/doc/trovak/copyright
-rw-r--r-- root/root usr/share/icons/hicolor/scalable/apps/trovak.svg
-rw-r--r-- root/root usr/share/lintian/overrides/trovak
-rw-r--r-- root/root usr/share/man/man1/trovak-convert.1.gz
-rw-r--r-- root/root usr/share/man/man1/trovak.1.gz
-rw-r--r-- root/root usr/share/mime/packages/trovak.xml
-rw-r--r-- root/root usr/share/thumbnailers/trovak.thumbnailer
LIST
diff "$WORK/expected" "$WORK/contents" > "$WORK/contents.diff" || fail "contents: $(cat "$WORK/contents.diff")"
if dpkg-deb -c "$deb" | awk '$1 ~ /^d/ && $1 != "drwxr-xr-x"' | grep .; then fail "a folder's mode"; fi

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libpng16 libsdl2 libx11 libavcodec libavformat libswscale \
  libswresample libimagequant libassimp libmeshoptimizer; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

dpkg-deb -x "$deb" "$WORK/root"
usr=$WORK/root/usr
for binary in bin/trovak bin/trovak-convert lib/trovak/trovak-record.so lib/trovak/trovak-window.so; do
  grep -q ', stripped' <<< "$(file -b "$usr/$binary")" || fail "$binary is not stripped: $(file -b "$usr/$binary")"
done
zcat "$usr/share/doc/trovak/changelog.Debian.gz" | head -1 |
  grep -q "^trovak ($(dpkg-deb -f "$deb" Version)) " || fail "the changelog's version"
desktop-file-validate "$usr/share/applications/trovak.desktop" || fail "desktop-file-validate"
for page in "$usr"/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 > /dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done

# The unpacked programs run; a recording loads the unpacked recording module.
[ "$("$usr/bin/trovak" --version)" = "$("$TROVAK" --version)" ] || fail "the unpacked --version"
"$usr/bin/trovak-convert" --version > /dev/null || fail "the unpacked trovak-convert"
cp "$ROOT/tests/e2e/fixtures/tiny.asc" "$WORK/tiny.asc"
printf 'type "ab1"\nframe 3\ntype "x"\n' > "$WORK/keys"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
set +e
(cd "$WORK" && LD_DEBUG=files LD_DEBUG_OUTPUT="$WORK/ld" "$usr/bin/trovak" --headless --keys keys \
  --record tiny.gif tiny.asc 5 7 3 > "$WORK/stdout" 2> "$WORK/stderr" < /dev/null)
status=$?
set -e
[ "$status" -eq 0 ] || fail "the unpacked recording run: status $status, $(cat "$WORK/stderr")"
[ -s "$WORK/tiny.gif" ] || fail "no recording"
grep -hq "file=$usr/lib/trovak/trovak-record.so " "$WORK"/ld.* ||
  fail "the recording module was not loaded from the package's usr/lib/trovak"

# cmake --install with DESTDIR and another prefix: the installed program, run
# from its staged tree, finds its modules there too.
DESTDIR=$WORK/dest cmake --install "$BUILD" --prefix /opt/trovak > "$WORK/install.log"
staged=$WORK/dest/opt/trovak
[ -f "$staged/share/man/man1/trovak.1.gz" ] && [ -f "$staged/share/thumbnailers/trovak.thumbnailer" ] ||
  fail "cmake --install: $(find "$WORK/dest" -type f)"
(cd "$WORK" && "$staged/bin/trovak" --headless --keys keys --record staged.apng tiny.asc 5 7 3 \
  > /dev/null 2> "$WORK/stderr" < /dev/null) || fail "the staged program: $(cat "$WORK/stderr")"

echo "package: ok"
