#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/option_table.h"

namespace kalvestro {

// A LIST on the command line: values separated by commas, each a number or a range
// FROM:TO:STEP, every number checked strictly. A refusal names the option and shows the text.

inline constexpr double kLargestPd = 100;

// What a LIST's values must be: "" for a value taken, else what follows "VALUE is" in the refusal.
using Bounds = std::string (*)(double value);

std::string PfaBounds(double pfa);
std::string PdBounds(double pd);
// BW and RC: at 0 the window gives no d, and below it a d whose p(Riv.) it leaves blank.
std::string PositiveBounds(double value);
std::string IndexBounds(double d);
std::string AnyBounds(double value);

// The values of whole, ranges expanded, in the order typed; with Inputs::Point, one value only.
std::vector<double> ListOf(std::string_view option, std::string_view whole, Inputs inputs,
                           Bounds bounds);

}  // namespace kalvestro
