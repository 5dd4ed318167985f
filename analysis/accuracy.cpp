#include "analysis/accuracy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/exact_theory.h"
#include "analysis/operating_points.h"
#include "analysis/sweep.h"

namespace kalvestro {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr Extreme kNoExtreme{kNaN, kNaN, kNaN, kNaN};
constexpr double kHundred = 100;

bool Computed(Calculation c) {
  return c.outcome == CalcOutcome::Computed;
}

// Keeps the value of largest magnitude, the first one on a tie; NaN is no value.
void KeepLargestSize(Extreme& kept, const Extreme& offered) {
  if (!std::isnan(offered.value) &&
      (std::isnan(kept.value) || std::fabs(offered.value) > std::fabs(kept.value))) {
    kept = offered;
  }
}

// Keep the largest or the smallest value, the first one on a tie.
void KeepLargest(Extreme& kept, const Extreme& offered) {
  if (!std::isnan(offered.value) && (std::isnan(kept.value) || offered.value > kept.value)) {
    kept = offered;
  }
}
void KeepSmallest(Extreme& kept, const Extreme& offered) {
  if (!std::isnan(offered.value) && (std::isnan(kept.value) || offered.value < kept.value)) {
    kept = offered;
  }
}

// The largest |p(Riv.) - exact p(D)| of many points. The exact theory takes Boost's erfc in long
// double, several times the cost of std::erfc, which stands within a few ulps of it (1e-13
// percentage points at most). So every point is screened with std::erfc, and only those that come
// within twice the margin of the largest screened difference get the exact theory: no other can be
// the largest.
class LargestError {
 public:
  void Offer(Calculation pRiv, double exactQ, const Extreme& where) {
    if (!Computed(pRiv)) {
      return;
    }
    const double screened = pRiv.value - 50 * std::erfc((exactQ - std::sqrt(where.d)) / kSqrt2);
    if (std::isnan(screened)) {
      return;
    }
    const double size = std::fabs(screened);
    if (size < largest_ - 2 * kMargin) {
      return;
    }
    largest_ = std::max(largest_, size);
    candidates_.push_back({size, pRiv.value, exactQ, where});
  }

  Extreme Largest() const {
    Extreme kept = kNoExtreme;
    for (const Candidate& candidate : candidates_) {
      if (candidate.screenedSize >= largest_ - 2 * kMargin) {
        Extreme offered = candidate.where;
        offered.value = candidate.pRiv - ExactDetectionPercent(candidate.exactQ, offered.d);
        KeepLargestSize(kept, offered);
      }
    }
    return kept;
  }

 private:
  static constexpr double kMargin = 1e-9;
  static inline const double kSqrt2 = std::sqrt(2.0);

  struct Candidate {
    double screenedSize;
    double pRiv;
    double exactQ;
    Extreme where;
  };
  double largest_ = 0;
  std::vector<Candidate> candidates_;
};

// The sweep of p(Riv.) at q over the d, made again only when q changes: a grid of p(FA) gives
// long runs of one q.
class SweepAtQ {
 public:
  explicit SweepAtQ(std::span<const double> d) : d_(d) {}

  const std::vector<Calculation>& At(double q) {
    if (!(q == q_) || pRiv_.empty()) {
      q_ = q;
      pRiv_ = SweepDetectionPercent(q, d_);
    }
    return pRiv_;
  }

 private:
  std::span<const double> d_;
  double q_ = kNaN;
  std::vector<Calculation> pRiv_;
};

}  // namespace

std::vector<ThresholdAccuracy> MeasureThresholds(std::span<const double> pfas) {
  std::vector<ThresholdAccuracy> measured;
  measured.reserve(pfas.size());
  for (double pfa : pfas) {
    const double q = WindowThreshold(pfa);
    const double tail = ExactTailPercent(q);
    const double exactQ = ExactThreshold(pfa);
    measured.push_back({pfa, q, tail, exactQ, q - exactQ, tail / pfa});
  }
  return measured;
}

ThresholdSummary SummariseThresholds(std::span<const ThresholdAccuracy> thresholds) {
  ThresholdSummary summary{kNoExtreme, kNoExtreme, kNoExtreme, kNoExtreme,
                           kNoExtreme, kNoExtreme, kNaN,       kNaN};
  for (const ThresholdAccuracy& row : thresholds) {
    if (std::isnan(row.q)) {
      continue;
    }
    // The highest q at the smallest p(FA) that gets it, the lowest at the largest.
    Extreme& highest = summary.highestQ;
    if (std::isnan(highest.value) || row.q > highest.value ||
        (row.q == highest.value && row.pfa < highest.pfa)) {
      highest = {row.q, row.pfa, row.q, kNaN};
    }
    Extreme& lowest = summary.lowestQ;
    if (std::isnan(lowest.value) || row.q < lowest.value ||
        (row.q == lowest.value && row.pfa > lowest.pfa)) {
      lowest = {row.q, row.pfa, row.q, kNaN};
    }
  }
  summary.highestQTail = ExactTailPercent(summary.highestQ.value);
  for (const ThresholdAccuracy& row : thresholds) {
    if (std::isnan(row.q)) {
      continue;
    }
    KeepLargestSize(summary.largestQError, {row.qError, row.pfa, row.q, kNaN});
    KeepLargest(summary.largestTailRatio, {row.tailRatio, row.pfa, row.q, kNaN});
    KeepSmallest(summary.smallestTailRatio, {row.tailRatio, row.pfa, row.q, kNaN});
    if (row.q < summary.highestQ.value) {
      KeepLargestSize(summary.largestQErrorBelowHighestQ, {row.qError, row.pfa, row.q, kNaN});
    } else if (std::isnan(summary.largestPfaAtHighestQ) || row.pfa > summary.largestPfaAtHighestQ) {
      summary.largestPfaAtHighestQ = row.pfa;
    }
  }
  return summary;
}

std::vector<double> DistinctThresholds(std::span<const ThresholdAccuracy> thresholds) {
  std::vector<double> qs;
  for (const ThresholdAccuracy& row : thresholds) {
    if (!std::isnan(row.q) && std::find(qs.begin(), qs.end(), row.q) == qs.end()) {
      qs.push_back(row.q);
    }
  }
  return qs;
}

std::vector<ProbabilityAccuracy> MeasureAtQ(double q, std::span<const double> d) {
  const std::vector<Calculation> pRiv = SweepDetectionPercent(q, d);
  std::vector<ProbabilityAccuracy> measured;
  measured.reserve(d.size());
  for (std::size_t i = 0; i < d.size(); ++i) {
    const double exact = ExactDetectionPercent(q, d[i]);
    measured.push_back({d[i], pRiv[i], exact, Computed(pRiv[i]) ? pRiv[i].value - exact : kNaN});
  }
  return measured;
}

DetectionSummary SummariseAtQ(double q, std::span<const double> d) {
  const std::vector<Calculation> pRiv = SweepDetectionPercent(q, d);
  DetectionSummary summary{kNoExtreme, kNoExtreme, kNaN};
  LargestError error;
  for (std::size_t i = 0; i < d.size(); ++i) {
    const Extreme where{kNaN, kNaN, q, d[i]};
    error.Offer(pRiv[i], q, where);
    if (!Computed(pRiv[i])) {
      continue;
    }
    KeepLargest(summary.largestPRiv, {pRiv[i].value, kNaN, q, d[i]});
    if (pRiv[i].value > kHundred && !(d[i] >= summary.smallestDAbove100)) {
      summary.smallestDAbove100 = d[i];
    }
  }
  summary.largestErrorAtQ = error.Largest();
  return summary;
}

Extreme LargestErrorAtQs(std::span<const double> qs, std::span<const double> d) {
  LargestError error;
  SweepAtQ sweep(d);
  for (double q : qs) {
    const std::vector<Calculation>& pRiv = sweep.At(q);
    for (std::size_t i = 0; i < d.size(); ++i) {
      error.Offer(pRiv[i], q, {kNaN, kNaN, q, d[i]});
    }
  }
  return error.Largest();
}

std::vector<AskedAccuracy> MeasureAsked(std::span<const double> pfas, std::span<const double> d) {
  std::vector<AskedAccuracy> measured;
  measured.reserve(pfas.size() * d.size());
  SweepAtQ sweep(d);
  for (double pfa : pfas) {
    const double q = WindowThreshold(pfa);
    const double exactQ = ExactThreshold(pfa);
    const std::vector<Calculation>& pRiv = sweep.At(q);
    for (std::size_t i = 0; i < d.size(); ++i) {
      const double exact = ExactDetectionPercent(exactQ, d[i]);
      const double error = Computed(pRiv[i]) ? pRiv[i].value - exact : kNaN;
      measured.push_back({pfa, q, exactQ, d[i], pRiv[i], exact, error});
    }
  }
  return measured;
}

Extreme LargestAskedError(std::span<const double> pfas, std::span<const double> d) {
  LargestError error;
  SweepAtQ sweep(d);
  for (double pfa : pfas) {
    const double q = WindowThreshold(pfa);
    const double exactQ = ExactThreshold(pfa);
    const std::vector<Calculation>& pRiv = sweep.At(q);
    for (std::size_t i = 0; i < d.size(); ++i) {
      error.Offer(pRiv[i], exactQ, {kNaN, pfa, q, d[i]});
    }
  }
  return error.Largest();
}

RequirementAccuracy MeasureRequirement(double pfa, double pd, double bw, double rc) {
  const Requirement found = FindRequirement(pfa, pd, bw, rc);
  const double error =
      found.snr.outcome == CalcOutcome::Computed ? found.snr.snrDb - found.snrDbExact : kNaN;
  return {found, error};
}

}  // namespace kalvestro
