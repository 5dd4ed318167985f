#pragma once

#include <cstddef>
#include <vector>

namespace kalvestro {

enum class RangeFault { None, StepNotPositive, ToBelowFrom, TooManyPoints };

struct RangeCount {
  RangeFault fault;
  std::size_t count;  // meaningful when fault is None
};

// How many points FROM:TO:STEP gives: floor((to - from) / step + 1e-9) + 1, the 1e-9 letting a TO
// that a decimal STEP misses by rounding still count. More than maxPoints is a fault.
RangeCount CountRange(double from, double to, double step, std::size_t maxPoints);

// from + k * step for k = 0 .. count - 1.
std::vector<double> ExpandRange(double from, double step, std::size_t count);

}  // namespace kalvestro
