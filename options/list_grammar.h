#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "options/option_table.h"

namespace kalvestro {

// A LIST on the command line: values separated by commas, each a number or a range
// FROM:TO:STEP, every number checked strictly. A refusal names the option and shows the text.

// The values of whole, ranges expanded, in the order typed, each within the option's bounds
// (tables/question_checks.h); with Inputs::Point, one value only.
std::vector<double> ListOf(std::string_view option, std::string_view whole, Inputs inputs);

}  // namespace kalvestro
