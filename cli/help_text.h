#pragma once

#include <string>

#include "options/option_table.h"

namespace kalvestro {

// The words of kalvestro-table's help, from the option table; Qt's parser adds the usage line and
// the options (see command_line.cpp).

// What the program does: its commands, the LIST syntax, the formats and the exit status.
std::string ProgramDescription();

// What one command does, how to call it, and its examples.
std::string CommandDescription(const CommandEntry& command);

}  // namespace kalvestro
