#include "analysis/partial_sums.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "arith/detection_terms.h"
#include "arith/rectangle_sum.h"
#include "arith/threshold.h"
#include "arith/threshold_grid.h"

namespace kalvestro {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The grid points the search tries, the first value past the grid after them, and the tail the
// search compares at each point.
struct ThresholdGrid {
  std::vector<double> points;
  std::vector<double> tails;
};

ThresholdGrid BuildGrid() {
  ThresholdGrid grid;
  double q = kGridStart;
  while (q <= kGridLast) {
    grid.points.push_back(q);
    grid.tails.push_back(SearchTailPercent(q));
    q = NextGridPoint(q);
  }
  grid.points.push_back(q);
  return grid;
}

const ThresholdGrid& Grid() {
  static const ThresholdGrid grid = BuildGrid();
  return grid;
}

}  // namespace

// Steps the window's own running sum one abscissa at a time, so that every entry is what it holds.
PartialSums::PartialSums() {
  RectangleSum sum;
  while (true) {
    const double abscissa = sum.Abscissa();
    sum.ExtendTo(abscissa);
    if (sum.Settled()) {
      break;
    }
    entries_.push_back({abscissa, sum.Sum()});
  }
}

const PartialSums& PartialSums::Get() {
  static const PartialSums table;
  return table;
}

std::size_t PartialSums::LastNotAbove(double upper) const {
  // The accumulated abscissae drift from k times the step by their rounding, far less than a step:
  // the guess is off by one at most, and a product guesses as well as a quotient.
  constexpr double kPerUnit = 1 / kRectangleStep;
  std::size_t k = std::min(static_cast<std::size_t>(upper * kPerUnit), entries_.size() - 1);
  while (k + 1 < entries_.size() && entries_[k + 1].abscissa <= upper) {
    ++k;
  }
  while (entries_[k].abscissa > upper) {
    --k;
  }
  return k;
}

double PartialSums::SumTo(double upper) const {
  // Written so that NaN takes no term too.
  if (!(upper >= 0)) {
    return 0.0;
  }
  // From the last entry on, the next term no longer changes the sum.
  if (upper >= entries_.back().abscissa) {
    return entries_.back().sum;
  }
  return entries_[LastNotAbove(upper)].sum;
}

std::size_t PartialSums::size() const {
  return entries_.size();
}

double SearchTailPercent(double q) {
  return TailPercent(PartialSums::Get().Erf(q / std::sqrt(2.0), kThresholdPi));
}

double ThresholdFor(double pfa) {
  if (pfa == 0 || std::isnan(pfa) || pfa > kLargestPfa) {
    return kNaN;
  }
  // The tails fall along the grid, so the first point whose tail is below pfa splits it in two.
  // Halving without a branch: which half holds it depends on pfa, and guessing costs more.
  const ThresholdGrid& grid = Grid();
  const double* tail = grid.tails.data();
  std::size_t count = grid.tails.size();
  while (count > 1) {
    const std::size_t half = count / 2;
    tail += half * static_cast<std::size_t>(!(tail[half - 1] < pfa));
    count -= half;
  }
  const std::size_t first = static_cast<std::size_t>(tail - grid.tails.data()) + !(*tail < pfa);
  return grid.points[first];
}

std::vector<double> SearchThresholds(std::span<const double> pfa) {
  std::vector<double> q(pfa.size());
  std::transform(pfa.begin(), pfa.end(), q.begin(), ThresholdFor);
  return q;
}

Calculation DetectionPercentAt(double q, double d) {
  if (!DetectionAccepts(q, d)) {
    return {CalcOutcome::Skipped, 0.0};
  }
  const double offset = DetectionOffset(q, d);
  const double e = PartialSums::Get().Erf(DetectionBound(offset), kDetectionPi);
  return {CalcOutcome::Computed, PercentOfSum(DetectionSum(offset, e))};
}

}  // namespace kalvestro
