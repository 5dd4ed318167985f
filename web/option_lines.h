#pragma once

#include <string_view>

#include "options/option_table.h"

namespace kalvestro {

// Options as the page sends them: lines "name=value", one per field given, in any order.
OptionValues OptionLines(std::string_view lines);

}  // namespace kalvestro
