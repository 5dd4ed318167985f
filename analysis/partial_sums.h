#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "analysis/lane_set.h"
#include "arith/detection_terms.h"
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
  double Erf(double upper, double piValue) const { return ErfOfSum(SumTo(upper), piValue); }

  // The first entries of the table, as far as a reader has seen it: the sums of every bound up to
  // the one it was asked to cover. Two words, which a loop keeps in registers.
  class Seen {
   public:
    // SumTo(upper) for an upper >= 0 that the entries cover.
    double SumTo(double upper) const { return table_->SumNotAbove(upper, lastGuess_); }

    // For a loop in lanes that guesses each bound's entry itself (see kStepsPerUnit): the last
    // entry it may guess, and the sum of entry k, a whole number up to it.
    double LastGuess() const { return lastGuess_; }
    double SumAt(double k) const {
      return table_->At(static_cast<std::size_t>(static_cast<std::int64_t>(k))).sum;
    }

   private:
    friend class PartialSums;
    Seen(const PartialSums& table, std::size_t count)
        : table_(&table), lastGuess_(static_cast<double>(count - 2)) {}
    // None yet: no guess is sure, and nothing is read before the reader sees the entries.
    explicit Seen(const PartialSums& table) : table_(&table), lastGuess_(-1.0) {}

    const PartialSums* table_;
    // The last entry that has both neighbours among them.
    double lastGuess_;
  };

  // SumTo and Erf for many bounds in turn, within one thread's loop: the table is asked to grow
  // only when a bound passes the entries the reader has seen, and the lookup is inline.
  class Reader {
   public:
    explicit Reader(const PartialSums& table) : table_(table), seen_(table) {}

    double SumTo(double upper) {
      // Written so that NaN takes no term too.
      if (!(upper >= 0)) {
        return 0.0;
      }
      return Cover(upper).SumTo(upper);
    }
    double Erf(double upper, double piValue) { return ErfOfSum(SumTo(upper), piValue); }

    // The entries seen so far, for a loop that guesses entries itself: a sure guess lies among
    // them.
    Seen Entries() const { return seen_; }

    // The entries, seen as far as upper at least: for a loop that looks up many bounds at once.
    Seen Cover(double upper) {
      if (!(upper < seenBelow_)) {
        See(upper);
      }
      return seen_;
    }

   private:
    void See(double upper);

    const PartialSums& table_;
    Seen seen_;
    // The entries seen hold every bound below it; none are, at first.
    double seenBelow_ = 0.0;
  };

  // The number of entries up to the one where the sum settles (grows the table to its end).
  std::size_t size() const;

  // The entry of a bound upper >= 0, without reading an abscissa: the whole part k of the rounded
  // product upper * kStepsPerUnit is its entry wherever the fraction left lies from kGuessMargin
  // (from 0 for k = 0: no bound lies below the first abscissa) up to kLastFraction. The
  // accumulated abscissae drift from k times the step by far less than the margin, which a test
  // proves at every entry.
  static constexpr double kStepsPerUnit = 1 / kRectangleStep;
  static constexpr double kGuessMargin = 0x1p-20;
  static constexpr double kLastFraction = 1 - kGuessMargin;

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
  static double ErfOfSum(double sum, double piValue) { return (2 / std::sqrt(piValue)) * sum; }

  // The sum of the last entry whose abscissa is not above upper, for upper >= 0, among the entries
  // up to lastGuess + 1 (at least a block).
  double SumNotAbove(double upper, double lastGuess) const {
    // The accumulated abscissae drift from k times the step by their rounding, far less than a
    // step: the guess is off by one at most, and a product guesses as well as a quotient. Clamped
    // as a double, which an infinite upper leaves finite, and so that both neighbours exist; the
    // first abscissa is 0, never above upper. Through a signed integer, which converts without a
    // test of the sign. No loop: the guess is nearly always right, and the next entry, nearly
    // always in the same block, nearly always above upper.
    const auto k = static_cast<std::size_t>(
        static_cast<std::int64_t>(std::clamp(upper * kStepsPerUnit, 1.0, lastGuess)));
    const Entry* guess = &At(k);
    const Entry& next = (k + 1) % kBlockSize != 0 ? guess[1] : At(k + 1);
    if (next.abscissa <= upper) [[unlikely]] {
      return next.sum;
    }
    return guess->abscissa <= upper ? guess->sum : At(k - 1).sum;
  }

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
// The same into q, in the lanes given (the tests and benchmarks try each); every set gives the same
// bits.
void SearchThresholds(std::span<const double> pfa, std::span<double> q,
                      LaneSet lanes = WidestLaneSet());

// DetectionPercent for CalcState{q, d} (pRaw aside), from the table: bit for bit the same, Skipped
// where it is.
Calculation DetectionPercentAt(double q, double d);

// The same through a reader of the table, for a loop over many points.
inline Calculation DetectionPercentAt(double q, double d, PartialSums::Reader& table) {
  if (!DetectionAccepts(q, d)) {
    return {CalcOutcome::Skipped, 0.0};
  }
  const double offset = DetectionOffset(q, d);
  const double e = table.Erf(DetectionBound(offset), kDetectionPi);
  return {CalcOutcome::Computed, PercentOfSum(DetectionSum(offset, e))};
}

}  // namespace kalvestro
