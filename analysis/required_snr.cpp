#include "analysis/required_snr.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/exact_theory.h"
#include "analysis/partial_sums.h"
#include "arith/detection_index.h"
#include "arith/detection_terms.h"
#include "arith/first_reached.h"

namespace kalvestro {
namespace {

constexpr int kLowestK = -30000;
constexpr int kHighestK = 30000;

double GridSnrDb(int k) {
  return k / 100.0;
}

// The d of grid point k, when the detection probability accepts it.
Calculation AcceptedIndex(double bw, double rc, int k) {
  const Calculation d = DetectionIndex(bw, rc, GridSnrDb(k));
  if (d.outcome == CalcOutcome::Computed && IndexInRange(d.value)) {
    return d;
  }
  return {CalcOutcome::Skipped, 0.0};
}

// The same k, found from a guess: steps of 1, 2, 4, ... away from it bracket the first k where
// reached holds, and a bisection of the bracket finishes. Any guess gives the k that FirstReached
// gives; a close one needs a few evaluations instead of the 16 of a bisection of the grid.
template <typename Predicate>
int FirstReachedNear(int lo, int hi, double guess, Predicate reached) {
  const int start = std::isnan(guess)
                        ? lo + (hi - lo) / 2
                        : static_cast<int>(std::clamp(std::round(guess), static_cast<double>(lo),
                                                      static_cast<double>(hi)));
  if (reached(start)) {
    hi = start;
    for (int step = 1; lo < hi; step *= 2) {
      const int probe = std::max(hi - step, lo);
      if (!reached(probe)) {
        lo = probe + 1;
        break;
      }
      hi = probe;
    }
  } else {
    lo = start + 1;
    for (int step = 1; lo < hi; step *= 2) {
      const int probe = std::min(lo + step - 1, hi);
      if (reached(probe)) {
        hi = probe;
        break;
      }
      lo = probe + 1;
    }
  }
  return FirstReached(lo, hi, reached);
}

// The k at which d = 2 * bw * rc * 10^(k / 500) would be the given d.
double GridPointOf(double d, double bw, double rc) {
  return 500 * std::log10(d / (2 * bw * rc));
}

// Where the exact theory would reach pdPercent at q: a guess, close because the estimate is.
double ExactGuess(double q, double bw, double rc, double pdPercent) {
  const double amplitude = q - ExactThreshold(pdPercent);
  return amplitude > 0 ? GridPointOf(amplitude * amplitude, bw, rc)
                       : std::numeric_limits<double>::quiet_NaN();
}

// A lookup in the table, so the bisections cost microseconds.
double PercentAt(double q, double d) {
  return DetectionPercentAt(q, d).value;
}

}  // namespace

// d grows with k (its sign is the sign of bw * rc), and the detection probability grows with d. So
// the grid points that the detection probability accepts form a run from the lowest k up to the
// last one whose d is within range, and inside that run the target, once reached, stays reached.
SnrGrid SnrGridOf(double bw, double rc) {
  SnrGrid grid{bw, rc, AcceptedIndex(bw, rc, kLowestK).outcome == CalcOutcome::Computed, 0};
  if (grid.accepted) {
    grid.lastAccepted =
        FirstReachedNear(kLowestK, kHighestK + 1, GridPointOf(kHighestD, bw, rc) + 1,
                         [&](int k) {
                           return k > kHighestK ||
                                  AcceptedIndex(bw, rc, k).outcome != CalcOutcome::Computed;
                         }) -
        1;
  }
  return grid;
}

SnrRequirement RequiredSnrDb(double q, const SnrGrid& grid, double pdPercent) {
  const SnrRequirement none{CalcOutcome::Skipped, 0.0};
  // A NaN q gives no p(Riv.), and at an infinite q no d moves it.
  if (!std::isfinite(q) || !grid.accepted) {
    return none;
  }
  if (!(pdPercent > PercentAt(q, 0.0))) {
    return none;
  }
  const auto reached = [&](int k) {
    return PercentAt(q, AcceptedIndex(grid.bw, grid.rc, k).value) >= pdPercent;
  };
  if (!reached(grid.lastAccepted)) {
    return none;
  }
  const double guess = ExactGuess(q, grid.bw, grid.rc, pdPercent);
  return {CalcOutcome::Computed,
          GridSnrDb(FirstReachedNear(kLowestK, grid.lastAccepted, guess, reached))};
}

SnrRequirement RequiredSnrDb(double q, double bw, double rc, double pdPercent) {
  return RequiredSnrDb(q, SnrGridOf(bw, rc), pdPercent);
}

}  // namespace kalvestro
