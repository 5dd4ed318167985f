/*
 * Writes the explanatory part of the help from the command table, for the whole program or for one
 * command. Both texts take their calls from the same two-column usage lines; a command's text then
 * adds its examples, wrapped to 80 columns, and a note on LIST where the command takes lists.
 * Nothing is stored between calls, and each call reads the table anew. Both texts end without a
 * newline.
 */
#include "cli/help_text.h"

namespace kalvestro {

namespace {

// Where the help's second column starts.
constexpr std::size_t kSecondColumn = 49;
// Only Wrapped keeps to this width; usage lines and the fixed prose below are not checked against
// it.
constexpr std::size_t kLineWidth = 80;

// "  sweep --pfa LIST ...", then what it gives in the second column, on a line of its own when the
// call is too long to leave room for it.
std::string UsageLines(const CommandEntry& command) {
  std::string lines;
  for (const Usage& usage : command.usages) {
    std::string call = "  " + std::string(command.name);
    if (*usage.options != '\0') {
      call.append(" ").append(usage.options);
    }
    // At least two spaces must part the columns: a call of 47 characters is padded to 49 and stays
    // on the line, one of 48 sends the text to the next.
    if (call.size() + 2 <= kSecondColumn) {
      call.resize(kSecondColumn, ' ');
    } else {
      call.append("\n").append(kSecondColumn, ' ');
    }
    lines += call + usage.gives + "\n";
  }
  return lines;
}

// text in lines of at most kLineWidth, each after indent.
std::string Wrapped(const std::string& text, std::size_t indent) {
  std::string lines;
  std::string line(indent, ' ');
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find(' ', start);
    end = end == std::string::npos ? text.size() : end;
    const std::string word = text.substr(start, end - start);
    // The + 1 is the space before the word, so a line may fill exactly 80. A word too long for a
    // line is not cut: it stands alone and runs past the limit.
    if (line.size() > indent && line.size() + 1 + word.size() > kLineWidth) {
      lines += line + "\n";
      line.assign(indent, ' ');
    }
    line += (line.size() > indent ? " " : "") + word;
    // After the last word this lands past the end of text, which stops the loop.
    start = end + 1;
  }
  return lines + line + "\n";
}

}  // namespace

std::string ProgramDescription() {
  std::string commands;
  for (const CommandEntry& command : Commands()) {
    commands += UsageLines(command);
  }
  const std::string rows = std::to_string(kMaxRows);
  return "Tables, ROC charts and the exact-theory comparison for KALVESTRO's detection "
         "arithmetic.\n"
         "\n"
         "Commands:\n" +
         commands +
         "\n"
         "A LIST is values separated by commas, each a number or a range FROM:TO:STEP. A range's\n"
         "points are the decimal numbers FROM + k * STEP, worked out exactly from the digits "
         "typed,\n"
         "up to TO and including it when a step lands on it; each is then the double nearest to "
         "it.\n"
         "sweep, required and roc give one row per combination of the values, in the order given,\n"
         "the last option of the command's line above varying fastest; at most " +
         rows +
         " rows.\n"
         "Numbers take '.' as the decimal point and may have an exponent. Text and markdown show "
         "q,\n"
         "d and p(Riv.) as the window shows them; csv and json carry every number in full.\n"
         "An option takes one dash or two: -d is --d, -x is --x.\n"
         "\n"
         "Exit status: 0 done, 1 the output could not be written (or memory ran out), 2 a bad\n"
         "command line.";
}

std::string CommandDescription(const CommandEntry& command) {
  std::string text = UsageLines(command);
  text += command.examples.size() == 1 ? "\nExample:\n" : "\nExamples:\n";
  for (const Example& example : command.examples) {
    text += "  kalvestro-table " + std::string(example.line) + "\n" + Wrapped(example.shows, 4);
  }
  if (command.inputs == Inputs::Lists) {
    text += "\nA LIST is values separated by commas, each a number or a range FROM:TO:STEP.\n";
  }
  text += "See kalvestro-table --help for the whole program.";
  return text;
}

}  // namespace kalvestro
