#pragma once

#include <string>
#include <vector>

#include "options/option_table.h"
#include "tables/question.h"

namespace kalvestro {

// The command a command line's words name; refuses none, more than one, or an unknown name.
const CommandEntry& CommandNamed(const std::vector<std::string>& words);

// The question of the options given to a command (a front end's fields through ValuesOf,
// given_options.h), every check passed: each option belongs to the command and is given once,
// each it needs is there, every value is taken, the rows and curves are within their limits
// (tables/question_checks.h). Refuses with the first fault, in that order, naming its options.
Question ReadRequest(const CommandEntry& command, const OptionValues& values);

}  // namespace kalvestro
