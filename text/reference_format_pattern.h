#pragma once

#include <string>
#include <string_view>

namespace kalvestro {

// FormatPattern done the slow, obvious way: the value's exact decimal expansion, all 1,074
// fraction digits of it, rounded by its first dropped digit. Kept as the reference the fast one is
// checked and timed against.
std::string ReferenceFormatPattern(double value, std::string_view pattern,
                                   std::string_view decimalSeparator = ".");

}  // namespace kalvestro
