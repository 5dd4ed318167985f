/*
 * Builds three texts from the tables that Commands() and Options() return: a bash completion
 * script, a zsh completion script and the examples section of the manual page. The public
 * functions return strings and write nothing; the helpers above them make the fragments they
 * splice in. Bash keeps two separate sets of case arms, one by option for values and one by
 * command for option names. Zsh instead nests each command's full option specifications under that
 * command.
 */
#include "cli/shell_files.h"

#include "options/option_table.h"

namespace kalvestro {

namespace {

// The separator goes in only once something has been joined, and before is put on each word:
// {"pfa", "bw"} with " " and "--" gives "--pfa --bw". An empty list gives an empty string.
std::string Joined(const std::vector<std::string>& words, const std::string& between,
                   const std::string& before = "") {
  std::string joined;
  for (const std::string& word : words) {
    joined += (joined.empty() ? "" : between) + before + word;
  }
  return joined;
}

std::vector<std::string> CommandList() {
  std::vector<std::string> names;
  for (const CommandEntry& command : Commands()) {
    names.push_back(command.name);
  }
  return names;
}

// Makes the arms of the script's case on the previous word. Each arm returns, so a value position
// never falls through to the command and option names offered later.
std::string BashValueCases() {
  std::string cases;
  std::vector<std::string> free;
  for (const OptionEntry& option : Options()) {
    const std::string dashed = std::string("--") + option.name;
    switch (option.kind) {
      case ValueKind::Choice:
        cases += "    " + dashed + ")\n      mapfile -t COMPREPLY < <(compgen -W \"" +
                 Joined(option.choices, " ") + "\" -- \"$cur\")\n      return\n      ;;\n";
        break;
      case ValueKind::ChartFile:
        // Lowercasing the name for the match also offers CHART.SVG, and IFS= with read -r keeps
        // spaces and backslashes in names. The filenames option makes readline quote such names
        // and mark folders with a slash.
        cases += "    " + dashed +
                 ")\n"
                 "      # The charts it writes, and folders to look into.\n"
                 "      COMPREPLY=()\n"
                 "      local file\n"
                 "      while IFS= read -r file; do\n"
                 "        case ${file,,} in\n"
                 "          *.svg | *.png | *.pdf) COMPREPLY+=(\"$file\") ;;\n"
                 "          *) [[ -d $file ]] && COMPREPLY+=(\"$file\") ;;\n"
                 "        esac\n"
                 "      done < <(compgen -f -- \"$cur\")\n"
                 "      compopt -o filenames 2>/dev/null\n"
                 "      return\n"
                 "      ;;\n";
        break;
      case ValueKind::Free:
        // Free options share a single arm, written after the loop with their names as
        // alternatives.
        free.push_back(dashed);
        break;
    }
  }
  return cases + "    " + Joined(free, " | ") +
         ")\n"
         "      # Numbers and free text: nothing to offer.\n"
         "      COMPREPLY=()\n"
         "      return\n"
         "      ;;\n";
}

std::string BashCommandOptions() {
  std::string cases;
  for (const CommandEntry& command : Commands()) {
    cases += "    " + std::string(command.name) + ") options=\"" +
             Joined(command.options, " ", "--") + "\" ;;\n";
  }
  // The catch-all serves a line with no command yet. It must stay last, because case takes the
  // first arm that matches.
  return cases + "    *) options=\"--help --version\" ;;\n";
}

// One option as zsh's _arguments takes it: --name=[what it is]:value:how to complete it.
std::string ZshOption(const OptionEntry& option) {
  std::string argument =
      std::string("'--") + option.name + "=[" + option.brief + "]:" + option.valueName;
  switch (option.kind) {
    case ValueKind::Choice:
      argument += ":(" + Joined(option.choices, " ") + ")";
      break;
    case ValueKind::ChartFile:
      // The qualifier (-.) admits plain files and links that lead to them.
      argument += ":_files -g \"*.(svg|png|pdf)(-.)\"";
      break;
    case ValueKind::Free:
      break;
  }
  // Closes the single quote opened before the name, so the shell passes the whole specification as
  // one word.
  return argument + "'";
}

// roff takes "\-" for a minus sign and a dash.
std::string Roff(const std::string& text, bool everyDash) {
  std::string roff;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Looks at the input, not the output, so both dashes of "--out" count as starting a word while
    // the one in "read-only" stays a plain hyphen.
    const bool startsWord = i == 0 || text[i - 1] == ' ' || text[i - 1] == '-';
    roff += text[i] == '-' && (everyDash || startsWord) ? "\\-" : std::string(1, text[i]);
  }
  return roff;
}

}  // namespace

std::string BashCompletion() {
  // The value cases come first, since they depend only on the previous word. The loop then looks
  // for the command among the words before the cursor, leaving out the program's name: in
  // "kalvestro-table roc --pf" it sees just "roc". The spaces around $commands and $word make only
  // whole names match.
  return "# bash completion for kalvestro-table, written from its option table\n"
         "\n"
         "_kalvestro_table() {\n"
         "  local cur prev command word\n"
         "  cur=${COMP_WORDS[COMP_CWORD]}\n"
         "  prev=${COMP_WORDS[COMP_CWORD-1]}\n"
         "  local commands=\"" +
         Joined(CommandList(), " ") +
         "\"\n"
         "\n"
         "  case $prev in\n" +
         BashValueCases() +
         "  esac\n"
         "\n"
         "  command=\n"
         "  for word in \"${COMP_WORDS[@]:1:COMP_CWORD-1}\"; do\n"
         "    case \" $commands \" in\n"
         "      *\" $word \"*) command=$word ;;\n"
         "    esac\n"
         "  done\n"
         "\n"
         "  local options\n"
         "  case $command in\n" +
         BashCommandOptions() +
         "  esac\n"
         "  if [[ -z $command && $cur != -* ]]; then\n"
         "    mapfile -t COMPREPLY < <(compgen -W \"$commands\" -- \"$cur\")\n"
         "  else\n"
         "    mapfile -t COMPREPLY < <(compgen -W \"$options\" -- \"$cur\")\n"
         "  fi\n"
         "}\n"
         "\n"
         "complete -F _kalvestro_table kalvestro-table\n";
}

std::string ZshCompletion() {
  std::string commands;
  std::string cases;
  for (const CommandEntry& command : Commands()) {
    commands += "    '" + std::string(command.name) + ":" + command.brief + "'\n";
    std::vector<std::string> arguments;
    for (const std::string& name : command.options) {
      arguments.push_back(ZshOption(OptionNamed(name)));
    }
    // The backslash and line feed between arguments keep them one _arguments call, with an option
    // on each line.
    cases += "    " + std::string(command.name) + ")\n      _arguments " +
             Joined(arguments, " \\\n        ") + "\n      ;;\n";
  }
  // The #compdef tag must stay on the first line, where zsh's compinit looks for it. Zsh counts
  // words from 1, so word 2 is the command. The closing call is needed because the autoloaded
  // file's first run would otherwise only define the function.
  return "#compdef kalvestro-table\n"
         "# zsh completion for kalvestro-table, written from its option table\n"
         "\n"
         "_kalvestro-table() {\n"
         "  local -a commands\n"
         "  commands=(\n" +
         commands +
         "  )\n"
         "\n"
         "  if (( CURRENT == 2 )); then\n"
         "    _arguments '(- *)'{-h,--help}'[show the help]' '(- *)'{-v,--version}'[show the "
         "version]' \\\n"
         "      '1:command:(( ${commands} ))'\n"
         "    return\n"
         "  fi\n"
         "  case $words[2] in\n" +
         cases +
         "  esac\n"
         "}\n"
         "\n"
         "_kalvestro-table \"$@\"\n";
}

std::string ManualExamples() {
  std::string roff = "[EXAMPLES]\n";
  for (const CommandEntry& command : Commands()) {
    for (const Example& example : command.examples) {
      // Every dash of the command line is escaped so that it prints as a real minus that can be
      // copied into a shell; the explanation is prose and keeps its hyphens.
      roff += ".TP\n.B kalvestro-table " + Roff(example.line, true) + "\n" +
              Roff(example.shows, false) + "\n";
    }
  }
  return roff;
}

}  // namespace kalvestro
