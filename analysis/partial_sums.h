#pragma once

#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "arith/outcomes.h"
#include "arith/rectangle_sum.h"

namespace kalvestro {

// Every partial sum of the rectangle sum, from the first abscissa up to the one where the sum
// settles (53,123 of them), shared by every thread of the process. The sum depends on nothing but
// its fixed step, so one table serves every bound: SumTo(b) is, bit for bit, what a RectangleSum
// extended to b holds. The table is built whole at its first use, in about a millisecond, and
// published without a lock (see BuiltOnce); looking up takes none either.
class PartialSums {
 public:
  // The process's one table, safely from any thread and in a forked child.
  static const PartialSums& Get();

  // A table of one's own, for measuring what building it costs; every caller that computes shares
  // Get()'s.
  PartialSums();

  // The sum after the last accumulated abscissa not above upper: 0 for a negative or NaN upper,
  // the settled sum for infinity.
  double SumTo(double upper) const;

  // The erf estimate at upper for the given pi, as ErfEstimate(upper, piValue) gives it. Inline, so
  // that a constant pi's factor is worked out once.
  double Erf(double upper, double piValue) const { return (2 / std::sqrt(piValue)) * SumTo(upper); }

  // The number of entries up to the one where the sum settles.
  std::size_t size() const { return entries_.size(); }

 private:
  // An accumulated abscissa and the sum with its term added.
  struct Entry {
    double abscissa;
    double sum;
  };

  // The index of the last entry whose abscissa is not above upper, for 0 <= upper < the abscissa
  // of the last entry.
  std::size_t LastNotAbove(double upper) const;

  std::vector<Entry> entries_;
};

// The tail, in percent, that the threshold search compares at q: TailPercent of the estimate at
// q / sqrt(2) with the search's pi, for any q (not only a grid point).
double SearchTailPercent(double q);

// SearchThreshold for each pfa: the q it stores, or NaN where it refuses pfa (0, NaN, above the
// largest p(FA)). Each costs a search among the 301 grid tails, worked out with the table once per
// process, without a lock as the table is.
double ThresholdFor(double pfa);
std::vector<double> SearchThresholds(std::span<const double> pfa);

// DetectionPercent for CalcState{q, d} (pRaw aside), from the table: bit for bit the same, Skipped
// where it is.
Calculation DetectionPercentAt(double q, double d);

}  // namespace kalvestro
