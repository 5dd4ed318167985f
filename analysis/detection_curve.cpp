/*
 * Pairs the window's estimate with the exact theory: both thresholds are found once per p(FA),
 * then reused for one d or many.
 */
#include "analysis/detection_curve.h"

#include <limits>

#include "analysis/exact_theory.h"
#include "analysis/partial_sums.h"
#include "analysis/sweep.h"

namespace kalvestro {

Thresholds ThresholdsFor(double pfa) {
  return {ThresholdFor(pfa), ExactThreshold(pfa)};
}

Detection DetectionAt(const Thresholds& q, double d) {
  return {DetectionPercentAt(q.window, d), ExactDetectionPercent(q.exact, d)};
}

DetectionCurve DetectionAlong(const Thresholds& q, std::span<const double> d) {
  DetectionCurve curve{SweepDetectionPercent(q.window, d), {}};
  curve.pExact.reserve(d.size());
  // A NaN or negative d still adds its NaN, so entry i belongs to d[i].
  for (double index : d) {
    curve.pExact.push_back(ExactDetectionPercent(q.exact, index));
  }
  return curve;
}

}  // namespace kalvestro
