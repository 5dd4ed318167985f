#pragma once

#include <string>
#include <vector>

#include "options/option_table.h"

namespace kalvestro {

// One option as a front end gives it: the name without dashes ("pfa") and the value as the bytes
// typed, NULs and all. The page's fields reach the reader so, never as one text to split.
struct GivenOption {
  std::string name;
  std::string value;
};

using GivenOptions = std::vector<GivenOption>;

// The values of each option given, in the order given, for ReadRequest.
OptionValues ValuesOf(GivenOptions given);

}  // namespace kalvestro
