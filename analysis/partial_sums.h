#pragma once

#include <array>
#include <atomic>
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
// extended to b holds. The table grows on demand, as far as the largest bound asked so far and a
// little beyond: a caller of small bounds pays for small bounds only. Nothing takes a lock, so a
// process forked while a thread grows the table goes on growing it itself.
class PartialSums {
 public:
  // The process's one table, safely from any thread and in a forked child.
  static const PartialSums& Get();

  // A table of one's own, for measuring its growth; every caller that computes shares Get()'s.
  PartialSums();

  // The sum after the last accumulated abscissa not above upper: 0 for a negative or NaN upper,
  // the settled sum for infinity.
  double SumTo(double upper) const;

  // The erf estimate at upper for the given pi, as ErfEstimate(upper, piValue) gives it. Inline, so
  // that a constant pi's factor is worked out once.
  double Erf(double upper, double piValue) const { return (2 / std::sqrt(piValue)) * SumTo(upper); }

  // The number of entries up to the one where the sum settles (grows the table to its end).
  std::size_t size() const;

 private:
  // An accumulated abscissa and the sum with its term added.
  struct Entry {
    double abscissa;
    double sum;
  };
  // Entries come in blocks, each made whole by one thread and then published: threads that grow
  // the table at once each make the next block (the same bits), the first offered is kept.
  static constexpr std::size_t kBlockSize = 2048;
  // Room for every entry: past t = 6 a term, e^-36 * 0.0001, is far below half a unit in the last
  // place of the sum (above 0.88 there), so the sum settles before 60,001 abscissae.
  static constexpr std::size_t kMostBlocks = 32;
  struct Block {
    std::array<Entry, kBlockSize> entries;
    // kBlockSize, or fewer in the block where the sum settles.
    std::size_t count = 0;
    bool settled = false;
    // The running sum after the block's last entry, where the next block starts.
    RectangleSum after;
  };

  // Entry k, of the first count_ ones. Relaxed: the acquire of count_ made its block visible.
  const Entry& At(std::size_t k) const {
    return blocks_[k / kBlockSize].load(std::memory_order_relaxed)->entries[k % kBlockSize];
  }
  // Grows the entries until the last one lies above upper or the sum has settled; returns how many
  // there are.
  std::size_t Reach(double upper) const;
  std::size_t Grow(double upper, std::size_t count) const;
  // The last of the first count entries whose abscissa is not above upper, for upper >= 0.
  const Entry& LastNotAbove(double upper, std::size_t count) const;

  // Readers see count_ entries, or all of them once settled_; the blocks that hold them are set.
  mutable std::array<std::atomic<const Block*>, kMostBlocks> blocks_{};
  mutable std::atomic<std::size_t> count_{0};
  mutable std::atomic<bool> settled_{false};

 public:
  ~PartialSums();
  PartialSums(const PartialSums&) = delete;
  PartialSums& operator=(const PartialSums&) = delete;
};

// The tail, in percent, that the threshold search compares at q: TailPercent of the estimate at
// q / sqrt(2) with the search's pi, for any q (not only a grid point).
double SearchTailPercent(double q);

// SearchThreshold for each pfa: the q it stores, or NaN where it refuses pfa (0, NaN, above the
// largest p(FA)). Each costs a search among the 301 grid tails, worked out once per process when a
// p(FA) first needs them, without a lock as the table grows.
double ThresholdFor(double pfa);
std::vector<double> SearchThresholds(std::span<const double> pfa);

// DetectionPercent for CalcState{q, d} (pRaw aside), from the table: bit for bit the same, Skipped
// where it is.
Calculation DetectionPercentAt(double q, double d);

}  // namespace kalvestro
