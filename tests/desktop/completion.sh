#!/usr/bin/env bash
# Bash completion in a real bash with bash-completion loaded: found by the
# command's name as installed, the options of each program's --help, the
# values where they are few, scene files for the scene and the shading digits
# after it.
source "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.bash" "$@"
[ -f /usr/share/bash-completion/bash_completion ] || need bash-completion-is-installed

mkdir -p "$WORK/share/bash-completion/completions" "$WORK/here/sub"
cp "$DESKTOP"/bash-completion/* "$WORK/share/bash-completion/completions/"
touch "$WORK/here/"{a.asc,B.ASC,notes.txt,shot.png,run.mp4}

# The cases: a command line ending where the cursor is, then | and the
# completions expected, sorted (<options> stands for every option --help
# lists, and --).
cat > "$WORK/cases" << 'CASES'
trovak -|<options>
trovak --headless --|<options>
trovak --vbe |1.1 2.0 none
trovak --scale i|integer
trovak --headless --scale |aspect integer
trovak --thumbnail |1024 128 256 512
trovak --thumbnail 128 |shot.png sub
trovak --thumbnail 128 shot.png -- |B.ASC a.asc sub
trovak |B.ASC a.asc sub
trovak --keys notes.txt |B.ASC a.asc sub
trovak --keys |B.ASC a.asc notes.txt run.mp4 shot.png sub
trovak --record |run.mp4 sub
trovak --capture |sub
trovak a.asc |0 1 10 2 3 4 5 6 7 8 9
trovak --fps 0 a.asc 1|1 10
trovak a.asc 5 |
trovak a.asc 5 3 |
trovak-convert -|<options>
trovak-convert --decimate |1000 10000 30000 5000
trovak-convert |B.ASC a.asc notes.txt run.mp4 shot.png sub
trovak-convert a.asc --no-fit |B.ASC a.asc notes.txt run.mp4 shot.png sub
CASES
if grep -q -- '^  --up ' <<< "$("$BUILD/trovak-convert" --help)"; then
  echo 'trovak-convert --up |x y z' >> "$WORK/cases"
fi

cat > "$WORK/driver.bash" << 'DRIVER'
source /usr/share/bash-completion/bash_completion
cd "$1"
while IFS='|' read -r line expected; do
  read -ra words <<< "$line"
  __load_completion "${words[0]}" || { echo "no completion for ${words[0]}"; exit 1; }
  function=$(complete -p "${words[0]}" | sed -n 's/.* -F \([^ ]*\) .*/\1/p')
  [[ $line == *" " ]] && words+=("")
  COMP_WORDS=("${words[@]}")
  COMP_CWORD=$((${#words[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  "$function" "${words[0]}" "${words[COMP_CWORD]}" "${words[COMP_CWORD - 1]}" 2> /dev/null
  if [ "$expected" = "<options>" ]; then
    expected=$({ "${words[0]}" --help | grep -oE '^  --[a-z][a-z-]*(, --[a-z-]+)*' |
      grep -oE -- '--[a-z][a-z-]*'; echo --; } | sort -u | tr '\n' ' ')
    expected=${expected% }
  fi
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort -u | tr '\n' ' ')
  got=${got% }
  [ "$got" = "$expected" ] || { echo "'$line': '$got', expected '$expected'"; exit 1; }
done < "$2"
DRIVER

PATH=$BUILD:$PATH XDG_DATA_DIRS=$WORK/share BASH_COMPLETION_USER_DIR=$WORK/none \
  bash --norc --noprofile "$WORK/driver.bash" "$WORK/here" "$WORK/cases" > "$WORK/out" 2>&1 ||
  fail "$(cat "$WORK/out")"
echo "completion: ok"
