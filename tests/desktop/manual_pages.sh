#!/usr/bin/env bash
# The manual pages made from docs/*.scd: man reads them without a warning,
# and each names every option its program's --help lists.
source "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.bash" "$@"
need man

for program in trovak trovak-convert; do
  page=$BUILD/man/$program.1
  [ -s "$page" ] && [ -s "$page.gz" ] || fail "$program.1 was not made"
  cmp -s <(zcat "$page.gz") "$page" || fail "$program.1.gz is not $program.1"
  for form in "$page" "$page.gz"; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$form" 2>&1 > "$WORK/text")
    [ -z "$warnings" ] || fail "$(basename "$form"): $warnings"
  done
  grep -q '^NAME' "$WORK/text" && grep -q '^SYNOPSIS' "$WORK/text" || fail "$program.1 has no NAME or SYNOPSIS"
  # The rendered page, its hyphens as typed, against the help's options.
  sed 's/‐/-/g' "$WORK/text" > "$WORK/plain"
  for option in $("$BUILD/$program" --help | grep -oE '^  --?[a-z][a-z-]*(, --[a-z-]+)*' | grep -oE -- '--?[a-z][a-z-]*'); do
    grep -qF -- "$option" "$WORK/plain" || fail "$program.1 does not name $option"
  done
done

echo "manual pages: ok"
