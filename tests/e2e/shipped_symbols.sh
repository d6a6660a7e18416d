#!/usr/bin/env bash
# The shipped program and its modules hold none of the tests' code: the
# tests' machine lives in the testing library that only tests link.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.bash" "$@"

command -v nm >/dev/null || { echo "nm is not installed: skipped"; exit 0; }
for binary in "$TROVAK" "$BUILD"/trovak-*.so; do
  [ -e "$binary" ] || continue
  symbols=$(nm -C "$binary")
  [ -n "$symbols" ] || fail "nm lists no symbols in $binary"
  if grep -q TestMachine <<<"$symbols"; then
    fail "$binary holds the tests' machine: $(grep TestMachine <<<"$symbols" | head -3)"
  fi
done
