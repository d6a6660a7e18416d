# Shared by the desktop scripts. Sourced with the script's arguments: $1 the
# trovak binary, $2 the build folder.
set -euo pipefail

TROVAK=$(realpath "$1")
BUILD=$(realpath "$2")
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
SAMPLES="$ROOT/samples"
DESKTOP="$ROOT/desktop"
SHARED_DATA="$ROOT/../shared/data"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# As a desktop session starts programs: no terminal, and here no display.
unset DISPLAY WAYLAND_DISPLAY

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# need TOOL...: skips the script (status 77) when a tool is not installed.
need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" > /dev/null || {
      echo "SKIP: $tool is not installed (scripts/install-deps installs it)"
      exit 77
    }
  done
}

# desktop_key FILE KEY: the value of KEY in a desktop-entry style file.
desktop_key() {
  awk -v key="$2" 'index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }' "$1"
}
