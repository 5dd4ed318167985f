#pragma once

#include <string>
#include <string_view>

namespace kalvestro {

// Renders value with a digit-placeholder pattern such as "##.####": rounded to the places after the
// pattern's '.', every digit of the integer part but a lone 0, the separator always, the fraction
// without trailing zeros, and the pattern's leading literal characters first. An infinity or NaN
// renders as the empty text.
std::string FormatPattern(double value, std::string_view pattern,
                          std::string_view decimalSeparator = ".");

}  // namespace kalvestro
