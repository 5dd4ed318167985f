# bash completion for kalvestro-table

_kalvestro_table() {
  local cur prev command word
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD-1]}
  local commands="detection sweep required roc accuracy"

  case $prev in
    --format)
      mapfile -t COMPREPLY < <(compgen -W "text csv json markdown" -- "$cur")
      return
      ;;
    --out)
      # The charts it writes, and folders to look into.
      COMPREPLY=()
      local file
      while IFS= read -r file; do
        case ${file,,} in
          *.svg | *.png | *.pdf) COMPREPLY+=("$file") ;;
          *) [[ -d $file ]] && COMPREPLY+=("$file") ;;
        esac
      done < <(compgen -f -- "$cur")
      compopt -o filenames 2>/dev/null
      return
      ;;
    --x)
      mapfile -t COMPREPLY < <(compgen -W "snr pfa" -- "$cur")
      return
      ;;
    --y-scale)
      mapfile -t COMPREPLY < <(compgen -W "linear normal" -- "$cur")
      return
      ;;
    --pfa | --pd | --bw | --rc | --snr | --d | --title | --size)
      # Numbers and free text: nothing to offer.
      COMPREPLY=()
      return
      ;;
  esac

  command=
  for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
    case " $commands " in
      *" $word "*) command=$word ;;
    esac
  done

  local options
  case $command in
    detection) options="--pfa --bw --rc --snr --format" ;;
    sweep) options="--pfa --bw --rc --snr --d --format" ;;
    required) options="--pfa --pd --bw --rc --format" ;;
    roc) options="--pfa --bw --rc --snr --d --out --x --y-scale --title --size" ;;
    accuracy) options="--format" ;;
    *) options="--help --version" ;;
  esac
  if [[ -z $command && $cur != -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$cur")
  else
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
  fi
}

complete -F _kalvestro_table kalvestro-table
