#!/usr/bin/env bash
# The folders of src/ include one another one way only: a file includes
# headers of its own folder and of the folders below it, never of one above
# it or beside it. Lower numbers lie lower:
#   host/ 6 (the entry point, which calls the viewer, and the machine's back end)
#   app/ 5; input/ and render/ 4; display/ 3; formats/ 2; scene/ 1; pc/ 0
# usage: include_layers.sh SRC_DIR
set -euo pipefail

src=${1:?usage: include_layers.sh SRC_DIR}
declare -A rank=([host]=6 [app]=5 [input]=4 [render]=4 [display]=3 [formats]=2 [scene]=1 [pc]=0)

faults=0
while IFS= read -r file; do
  relative=${file#"$src"/}
  folder=${relative%%/*}
  [ "$folder" != "$relative" ] || continue  # src/main.cpp sits above every folder
  if [ -z "${rank[$folder]+set}" ]; then
    echo "$relative: folder $folder/ has no place in the layer order"
    faults=$((faults + 1))
    continue
  fi
  while IFS= read -r included; do
    target=${included%%/*}
    [ -n "${rank[$target]+set}" ] || continue  # a header of the same folder or of a library
    [ "$target" = "$folder" ] && continue
    if [ "${rank[$target]}" -ge "${rank[$folder]}" ]; then
      echo "$relative includes $included: $folder/ may not include $target/"
      faults=$((faults + 1))
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find "$src" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)

if [ "$faults" -gt 0 ]; then
  echo "$faults include(s) against the layer order"
  exit 1
fi
