#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kalvestro {

// The parts of a display text that do not depend on how its digits were rounded, shared by
// FormatPattern and the reference it is checked against.

// The number of placeholders after the pattern's '.', 0 without one.
std::size_t FractionPlaces(std::string_view pattern);

// The text from the rounded digits of the magnitude: the pattern's leading literals, '-' for a
// negative value, the integer part without leading zeros, the separator, the fraction without
// trailing zeros.
std::string DisplayText(bool negative, std::string_view pattern, std::string_view integer,
                        std::string_view fraction, std::string_view decimalSeparator);

}  // namespace kalvestro
