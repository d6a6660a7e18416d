#!/usr/bin/env bash
# The scene file type, installed into a scratch XDG data folder: scenes are
# known by their first line and by .asc in either case; a PGP key, signature
# or message in a .asc file stays a PGP file; other names keep their types.
# The desktop entry is the scenes' application there.
source "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.bash" "$@"
need update-mime-database update-desktop-database gio xdg-mime

data=$WORK/data
mkdir -p "$data/mime/packages" "$data/applications" "$WORK/files"
cp "$DESKTOP/trovak-mime.xml" "$data/mime/packages/trovak.xml"
cp "$DESKTOP/trovak.desktop" "$data/applications/"
export XDG_DATA_HOME=$data XDG_DATA_DIRS=/usr/share PATH=$BUILD:$PATH
update-mime-database "$data/mime"
update-desktop-database "$data/applications"

files=$WORK/files
cp "$SAMPLES/scene.asc" "$files/scene.asc"
cp "$SAMPLES/textured.asc" "$files/TEXTURED.ASC"
cp "$ROOT/tests/e2e/fixtures/tiny.asc" "$files/tiny.asc"  # starts with "Named object:"
cp "$SAMPLES/scene.asc" "$files/scene"
cp "$SAMPLES/scene.asc" "$files/scene.txt"
printf -- '-----BEGIN PGP PUBLIC KEY BLOCK-----\n\nmQINBGN0ZXN0AQgA\n=AbCd\n-----END PGP PUBLIC KEY BLOCK-----\n' > "$files/key.asc"
printf -- '-----BEGIN PGP SIGNATURE-----\n\niQIzBAABCAAdFiEE\n=AbCd\n-----END PGP SIGNATURE-----\n' > "$files/release.asc"
printf -- '-----BEGIN PGP MESSAGE-----\n\nhQIMA0a1b2c3d4e5\n=AbCd\n-----END PGP MESSAGE-----\n' > "$files/secret.ASC"
if [ -d "$SHARED_DATA/asc" ]; then cp "$SHARED_DATA/asc/CITY.ASC" "$files/CITY.ASC"; fi

# type FILE: the content type gio gives it, its data read.
type_of() {
  gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'
}

while read -r name expected; do
  [ -e "$files/$name" ] || continue
  got=$(type_of "$files/$name")
  [ "$got" = "$expected" ] || fail "$name: $got, expected $expected"
  # As a desktop's file manager asks (xdg-mime through gio).
  got=$(XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$files/$name")
  [ "$got" = "$expected" ] || fail "xdg-mime: $name: $got, expected $expected"
done << 'CASES'
scene.asc model/x.3ds-ascii
TEXTURED.ASC model/x.3ds-ascii
tiny.asc model/x.3ds-ascii
CITY.ASC model/x.3ds-ascii
scene model/x.3ds-ascii
scene.txt text/plain
key.asc application/pgp-keys
release.asc application/pgp-signature
secret.ASC application/pgp-encrypted
CASES

# By name alone (nothing of the file read), .asc is a scene.
grep -q 'fast-content-type: model/x.3ds-ascii' <<< "$(gio info -a standard::fast-content-type "$files/key.asc")" ||
  fail "by name: $(gio info -a standard::fast-content-type "$files/key.asc")"

# Without the file type, the system's own types are what they were.
[ "$(XDG_DATA_HOME=$WORK/none type_of "$files/key.asc")" = application/pgp-keys ] ||
  fail "the system's own type of a key"

# The scenes open in trovak, and show trovak's icon.
grep -q '^Default application for .*: trovak.desktop$' <<< "$(gio mime model/x.3ds-ascii)" ||
  fail "$(gio mime model/x.3ds-ascii)"
grep -q 'standard::icon: trovak,' <<< "$(gio info -a standard::icon "$files/scene.asc")" ||
  fail "the icon: $(gio info -a standard::icon "$files/scene.asc")"

echo "file type: ok"
