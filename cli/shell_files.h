#pragma once

#include <string>

namespace kalvestro {

// What the package installs beside kalvestro-table, written from its option table at build time
// so that none of it can drift from the program.

// The bash completion: commands, each command's options, and the values of the options that take
// a fixed few or a chart file.
std::string BashCompletion();

// The same for zsh, with what each command and option is.
std::string ZshCompletion();

// The manual page's examples, for help2man: every command's, as roff.
std::string ManualExamples();

}  // namespace kalvestro
