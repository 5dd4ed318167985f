/*
 * Tabulates the window's results beside the exact theory for a grid of false-alarm percentages and
 * Si/Ni values. The detection indices don't depend on pfa, so they are computed once and reused by
 * every row; each pfa then adds its two thresholds and one sweep over those indices.
 */
#include "analysis/operating_points.h"

#include <limits>

#include "analysis/exact_theory.h"
#include "analysis/partial_sums.h"
#include "analysis/sweep.h"
#include "arith/detection_index.h"

namespace kalvestro {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

std::vector<OperatingPoint> OperatingPoints(std::span<const double> pfas, double bw, double rc,
                                            std::span<const double> snrDb) {
  std::vector<Calculation> indices;
  // A Skipped index sweeps as NaN, which the sweep skips in turn.
  std::vector<double> sweepIndices;
  for (double snr : snrDb) {
    indices.push_back(DetectionIndex(bw, rc, snr));
    sweepIndices.push_back(indices.back().outcome == CalcOutcome::Computed ? indices.back().value
                                                                           : kNaN);
  }
  std::vector<OperatingPoint> points;
  points.reserve(pfas.size() * snrDb.size());
  for (double pfa : pfas) {
    const double q = ThresholdFor(pfa);
    const double exactQ = ExactThreshold(pfa);
    const std::vector<Calculation> pRiv = SweepDetectionPercent(q, sweepIndices);
    // Point i of row r lands at r * snrDb.size() + i, so pRiv must hold one result per index, in
    // the same order.
    for (std::size_t i = 0; i < snrDb.size(); ++i) {
      const double pExact = ExactDetectionPercent(exactQ, sweepIndices[i]);
      points.push_back({pfa, q, snrDb[i], indices[i], pRiv[i], pExact});
    }
  }
  return points;
}

}  // namespace kalvestro
