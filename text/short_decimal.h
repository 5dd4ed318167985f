#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kalvestro {

// The double nearest a decimal written digits[.digits][e[+-]digits], where one multiplication or
// division of doubles gives it: at most 2^53 as an integer of its significant digits, times a power
// of ten from 10^-22 to 10^22, both of them doubles exactly, so the one rounding is the only one.
// Empty for any other decimal, which needs the full reading.
std::optional<double> ShortDecimalValue(std::string_view text);
// The same for significand x 10^exponent.
std::optional<double> ShortDecimalValue(std::uint64_t significand, int exponent);

}  // namespace kalvestro
