#include "analysis/value_range.h"

#include <cmath>

namespace kalvestro {

namespace {
// A TO that a decimal STEP misses by a rounding error still counts as reached.
constexpr double kEndSlack = 1e-9;
}  // namespace

RangeCount CountRange(double from, double to, double step, std::size_t maxPoints) {
  if (!(step > 0)) {
    return {RangeFault::StepNotPositive, 0};
  }
  if (to < from) {
    return {RangeFault::ToBelowFrom, 0};
  }
  const double steps = std::floor((to - from) / step + kEndSlack);
  // Also catches an infinite or NaN quotient.
  if (!(steps < static_cast<double>(maxPoints))) {
    return {RangeFault::TooManyPoints, 0};
  }
  return {RangeFault::None, static_cast<std::size_t>(steps) + 1};
}

std::vector<double> ExpandRange(double from, double step, std::size_t count) {
  std::vector<double> points(count);
  for (std::size_t k = 0; k < count; ++k) {
    points[k] = from + static_cast<double>(k) * step;
  }
  return points;
}

}  // namespace kalvestro
