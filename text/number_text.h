#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "arith/outcomes.h"

namespace kalvestro {

// Numbers as text, never following the locale. Each gives no text for an infinity or NaN, and the
// Calculation forms none for a Skipped one.

// Room for any double's shortest text, -2.2250738585072014e-308 the longest.
using FullTextBuffer = std::array<char, 32>;

// The shortest text that reads back to the same double, in buffer: empty for an infinity or NaN.
// For writers of many numbers, without a string for each.
std::string_view FullTextIn(FullTextBuffer& buffer, double value);

// The shortest text that reads back to the same double.
std::optional<std::string> FullText(double value);
std::optional<std::string> FullText(Calculation calculation);

// As the window's display shows it, with '.' as the separator.
std::optional<std::string> ShownText(double value, std::string_view pattern);
std::optional<std::string> ShownText(Calculation calculation, std::string_view pattern);

// Rounded to a number of significant digits, for a report read by people.
std::optional<std::string> RoundedText(double value, int significantDigits);

}  // namespace kalvestro
