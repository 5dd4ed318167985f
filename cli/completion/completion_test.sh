#!/usr/bin/env bash
# Checks the shell completions written by the build (in the folder given) against the program's own
# --help: bash by calling its completion function as bash does, zsh by loading its file.
set -euo pipefail
program=$1
folder=$2
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# shellcheck source=/dev/null
source "$folder/kalvestro-table.bash"

complete_words() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _kalvestro_table
  ((${#COMPREPLY[@]} == 0)) || printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}

expect() {
  local want=$1
  shift
  local got
  got=$(complete_words "$@")
  [[ $got == "$want" ]] || fail "'$*' completes to '$got', not '$want'"
}

expect "accuracy detection required roc sweep " kalvestro-table ""
expect "sweep " kalvestro-table sw
expect "csv " kalvestro-table sweep --format c
expect "csv json markdown text " kalvestro-table accuracy --format ""
expect "--pd --pfa " kalvestro-table required --p
expect "--d " kalvestro-table sweep --pfa 10 --d
expect "pfa snr " kalvestro-table roc --x ""
expect "normal " kalvestro-table roc --x pfa --y-scale n
# A value of the user's own: no option is offered in its place.
expect "" kalvestro-table roc --title ""
expect "" kalvestro-table roc --size ""
expect "" kalvestro-table sweep --snr ""

# Every option of --help is offered by the command that takes it, in both shells.
help=$("$program" --help)
# Qt lists a one-letter option with one dash (-d); the program takes two as well, as completed.
for option in $(grep -oE '^  --?[a-z][a-z-]*' <<<"$help" | sed 's/^ *-*/--/' | grep -vxE -- '--[hv]'); do
  grep -q -- "$option" "$folder/kalvestro-table.bash" || fail "bash does not complete $option"
  grep -q -- "$option" "$folder/_kalvestro-table" || fail "zsh does not complete $option"
done
for command in detection sweep required roc accuracy; do
  grep -q "^  $command " <<<"$help" || fail "--help does not name $command"
done

# --out offers the charts and folders, nothing else.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
touch "$scratch/a.svg" "$scratch/b.png" "$scratch/c.pdf" "$scratch/d.txt"
mkdir "$scratch/e"
expect "$scratch/a.svg $scratch/b.png $scratch/c.pdf $scratch/e " kalvestro-table roc --out "$scratch/"

if command -v zsh >/dev/null; then
  zsh -n "$folder/_kalvestro-table" || fail "zsh cannot read _kalvestro-table"
  zsh -f -c "autoload -Uz compinit && compinit -u -D && fpath=($folder \$fpath) &&
             autoload -Uz _kalvestro-table && whence -w _kalvestro-table" >/dev/null ||
    fail "zsh cannot load _kalvestro-table"
else
  fail "zsh is not installed (scripts/install-deps installs it)"
fi

exit $((failures > 0))
