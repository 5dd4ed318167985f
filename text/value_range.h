#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace kalvestro {

enum class RangeFault {
  None,
  StepNotPositive,
  ToBelowFrom,
  TooManyPoints,
  TooManyDigits,
  ExponentTooLarge
};

struct ValueRange {
  RangeFault fault;
  std::vector<double> points;  // when fault is None
};

// The most significant digits the exact arithmetic of a range holds, its three numbers written
// with one common exponent.
inline constexpr int kRangeDigits = 36;
// Beyond this an exponent is no number a double holds, and no sum of them overflows an int.
inline constexpr int kLargestRangeExponent = 100'000;

// FROM:TO:STEP as typed: point k is the double nearest the decimal FROM + k * STEP, worked out
// exactly in decimal from the three texts, for k = 0 .. floor((TO - FROM) / STEP), so that TO is a
// point whenever the decimal steps reach it and no point passes it. Each text must already read as
// a finite number. More than maxPoints points is a fault, found before any point is made, and so is
// a range whose numbers need more than kRangeDigits digits, or one with an exponent beyond
// kLargestRangeExponent in size (but for a zero, which is zero whatever its exponent).
ValueRange ExpandRange(std::string_view from, std::string_view to, std::string_view step,
                       std::size_t maxPoints);

}  // namespace kalvestro
