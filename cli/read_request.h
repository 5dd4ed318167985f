#pragma once

#include <string>
#include <vector>

#include "cli/option_table.h"
#include "cli/request.h"

namespace kalvestro {

// The command a command line's words name; refuses none, more than one, or an unknown name.
const CommandEntry& CommandNamed(const std::vector<std::string>& words);

// The request of the options given to a command, every check passed: each option belongs to the
// command and is given once, each it needs is there, every value is taken, the rows and curves are
// within their limits. Refuses with the first fault, in that order.
Request ReadRequest(const CommandEntry& command, const OptionValues& values);

}  // namespace kalvestro
