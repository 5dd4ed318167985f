#include "analysis/required_snr.h"

#include <cmath>

#include "analysis/partial_sums.h"
#include "arith/detection_index.h"
#include "arith/detection_terms.h"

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

// The first k in [lo, hi] where reached(k) holds, given that it holds at hi and, once it holds,
// holds on up to hi.
template <typename Predicate>
int FirstReached(int lo, int hi, Predicate reached) {
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (reached(mid)) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return hi;
}

// A lookup in the table, so the bisections cost microseconds.
double PercentAt(double q, double d) {
  return DetectionPercentAt(q, d).value;
}

}  // namespace

// d grows with k (its sign is the sign of bw * rc), and the detection probability grows with d. So
// the grid points that the detection probability accepts form a run from the lowest k up to the
// last one whose d is within range, and inside that run the target, once reached, stays reached.
SnrRequirement RequiredSnrDb(double q, double bw, double rc, double pdPercent) {
  const SnrRequirement none{CalcOutcome::Skipped, 0.0};
  // A NaN q gives no p(Riv.), and at an infinite q no d moves it.
  if (!std::isfinite(q) || AcceptedIndex(bw, rc, kLowestK).outcome != CalcOutcome::Computed) {
    return none;
  }
  if (!(pdPercent > PercentAt(q, 0.0))) {
    return none;
  }
  const int lastAccepted =
      FirstReached(kLowestK, kHighestK + 1,
                   [&](int k) {
                     return k > kHighestK ||
                            AcceptedIndex(bw, rc, k).outcome != CalcOutcome::Computed;
                   }) -
      1;
  const auto reached = [&](int k) {
    return PercentAt(q, AcceptedIndex(bw, rc, k).value) >= pdPercent;
  };
  if (!reached(lastAccepted)) {
    return none;
  }
  return {CalcOutcome::Computed, GridSnrDb(FirstReached(kLowestK, lastAccepted, reached))};
}

}  // namespace kalvestro
