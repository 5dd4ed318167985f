#pragma once

#include <optional>
#include <string>

#include "chart/chart_picture.h"

namespace kalvestro {

// How values are placed along an axis: as they are, or at the normal quantile of a probability
// in percent (a normal-probability axis, on which the exact ROC curves are straight lines).
enum class AxisKind { Linear, Normal };

struct AxisScale {
  AxisKind kind = AxisKind::Linear;
  ChartAxis axis;
};

// A linear axis from about min to max, its ends and ticks on a step of 1, 2 or 5 times a power of
// ten. None when the ticks cannot tell the values apart in at most 15 digits, 9 of them decimals:
// a span of 0, too narrow, or values too large.
std::optional<AxisScale> LinearScale(double min, double max, std::string title);

// A normal-probability axis from fromPercent to toPercent, ticked at 0.01, 0.1, 1, 5, 10, 20, 30,
// 50, 70, 80, 90, 95, 99, 99.9 and 99.99 % (and each decade below 0.01 % that it reaches). Both
// ends strictly between 0 and 100.
AxisScale NormalScale(double fromPercent, double toPercent, std::string title);

// Where value stands on the axis. Values past an end (a probability of 0 or 100 % or beyond, which
// a normal axis cannot place) stand a little past it, where the plot's frame cuts the line; NaN
// stays NaN.
double PositionOn(const AxisScale& scale, double value);

}  // namespace kalvestro
