#include "analysis/accuracy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/exact_theory.h"
#include "analysis/partial_sums.h"
#include "analysis/sweep.h"
#include "arith/outcomes.h"

namespace kalvestro {

namespace {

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

// The largest |p(Riv.) - exact p(D)| of many points. The exact theory costs several times
// std::erfc, which stands within a few ulps of it and of the true value (1e-13 percentage points
// at most; kMargin is far above that). So every point offered is screened with std::erfc, and only
// those within twice the margin of the largest screened difference get the exact theory: no other
// can be the largest, and what is reported does not depend on the C library's erfc.
class LargestError {
 public:
  static constexpr double kMargin = 1e-9;

  // p(Riv.) - exact p(D) with std::erfc; NaN where p(Riv.) is Skipped.
  static double Screened(Calculation pRiv, double exactQ, double d) {
    if (!Computed(pRiv)) {
      return kNaN;
    }
    return pRiv.value - 50 * std::erfc((exactQ - std::sqrt(d)) / kSqrt2);
  }

  // Whether a point whose screened difference has this size may be the largest.
  bool MayReach(double size) const { return size >= largest_ - 2 * kMargin; }

  // order: the point's place among all those offered, which decides a tie.
  void Offer(double screened, Calculation pRiv, double exactQ, const Extreme& where,
             std::size_t order) {
    const double size = std::fabs(screened);
    if (std::isnan(size) || !MayReach(size)) {
      return;
    }
    largest_ = std::max(largest_, size);
    candidates_.push_back({size, order, pRiv.value, exactQ, where});
  }

  Extreme Largest() {
    std::stable_sort(candidates_.begin(), candidates_.end(),
                     [](const Candidate& a, const Candidate& b) { return a.order < b.order; });
    Extreme kept = kNoExtreme;
    for (const Candidate& candidate : candidates_) {
      if (MayReach(candidate.screenedSize)) {
        Extreme offered = candidate.where;
        offered.value = candidate.pRiv - ExactDetectionPercent(candidate.exactQ, offered.d);
        KeepLargestSize(kept, offered);
      }
    }
    return kept;
  }

 private:
  static inline const double kSqrt2 = std::sqrt(2.0);

  struct Candidate {
    double screenedSize;
    std::size_t order;
    double pRiv;
    double exactQ;
    Extreme where;
  };
  double largest_ = 0;
  std::vector<Candidate> candidates_;
};

// The p(FA) that share one q, and the lowest and highest of their exact q.
struct SharedQ {
  double q;
  std::vector<std::size_t> members;
  std::size_t lowestExactQ;
  std::size_t highestExactQ;
};

// Ascending by q; the p(FA) whose q is NaN are left out.
std::vector<SharedQ> GroupedByQ(std::span<const double> qs, std::span<const double> exactQs) {
  std::vector<std::size_t> order;
  for (std::size_t p = 0; p < qs.size(); ++p) {
    if (!std::isnan(qs[p]) && !std::isnan(exactQs[p])) {
      order.push_back(p);
    }
  }
  std::stable_sort(order.begin(), order.end(),
                   [qs](std::size_t a, std::size_t b) { return qs[a] < qs[b]; });
  std::vector<SharedQ> groups;
  for (std::size_t p : order) {
    if (groups.empty() || !(qs[p] == groups.back().q)) {
      groups.push_back({qs[p], {}, p, p});
    }
    SharedQ& group = groups.back();
    group.members.push_back(p);
    if (exactQs[p] < exactQs[group.lowestExactQ]) {
      group.lowestExactQ = p;
    }
    if (exactQs[p] > exactQs[group.highestExactQ]) {
      group.highestExactQ = p;
    }
  }
  return groups;
}

}  // namespace

std::vector<ThresholdAccuracy> MeasureThresholds(std::span<const double> pfas) {
  const std::vector<double> qs = SearchThresholds(pfas);
  std::vector<ThresholdAccuracy> measured;
  measured.reserve(pfas.size());
  for (std::size_t i = 0; i < pfas.size(); ++i) {
    const double pfa = pfas[i];
    const double q = qs[i];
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
    error.Offer(LargestError::Screened(pRiv[i], q, d[i]), pRiv[i], q, {kNaN, kNaN, q, d[i]}, i);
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
  for (std::size_t k = 0; k < qs.size(); ++k) {
    const std::vector<Calculation> pRiv = SweepDetectionPercent(qs[k], d);
    for (std::size_t i = 0; i < d.size(); ++i) {
      error.Offer(LargestError::Screened(pRiv[i], qs[k], d[i]), pRiv[i], qs[k],
                  {kNaN, kNaN, qs[k], d[i]}, k * d.size() + i);
    }
  }
  return error.Largest();
}

std::vector<AskedAccuracy> MeasureAsked(std::span<const double> pfas, std::span<const double> d) {
  std::vector<AskedAccuracy> measured;
  measured.reserve(pfas.size() * d.size());
  for (double pfa : pfas) {
    const double q = ThresholdFor(pfa);
    const double exactQ = ExactThreshold(pfa);
    const std::vector<Calculation> pRiv = SweepDetectionPercent(q, d);
    for (std::size_t i = 0; i < d.size(); ++i) {
      const double exact = ExactDetectionPercent(exactQ, d[i]);
      const double error = Computed(pRiv[i]) ? pRiv[i].value - exact : kNaN;
      measured.push_back({pfa, q, exactQ, d[i], pRiv[i], exact, error});
    }
  }
  return measured;
}

// The p(FA) of one group share p(Riv.) at every d, and the exact p(D) falls as the exact q rises,
// so at each d the difference of every member lies between those of the members with the lowest
// and the highest exact q. Those two are measured first; the others only where they may reach the
// largest.
AskedSummary SummariseAsked(std::span<const double> pfas, std::span<const double> d) {
  const std::vector<double> qs = SearchThresholds(pfas);
  std::vector<double> exactQs(pfas.size());
  std::transform(pfas.begin(), pfas.end(), exactQs.begin(), ExactThreshold);
  const std::vector<SharedQ> groups = GroupedByQ(qs, exactQs);
  // The groups ascend by q: the last has the highest.
  const std::size_t highest = groups.size() - 1;
  LargestError everywhere;
  LargestError belowHighestQ;
  const auto offer = [&](std::size_t g, std::size_t p, std::size_t i, Calculation pRiv,
                         bool below) {
    const double screened = LargestError::Screened(pRiv, exactQs[p], d[i]);
    const Extreme where{kNaN, pfas[p], qs[p], d[i]};
    everywhere.Offer(screened, pRiv, exactQs[p], where, p * d.size() + i);
    if (below && g != highest) {
      belowHighestQ.Offer(screened, pRiv, exactQs[p], where, p * d.size() + i);
    }
    return std::fabs(screened);
  };
  std::vector<std::vector<Calculation>> pRiv;
  std::vector<std::vector<double>> bounds;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    pRiv.push_back(SweepDetectionPercent(groups[g].q, d));
    std::vector<double>& bound = bounds.emplace_back(d.size(), kNaN);
    for (std::size_t i = 0; i < d.size(); ++i) {
      for (std::size_t p : {groups[g].lowestExactQ, groups[g].highestExactQ}) {
        bound[i] = std::fmax(bound[i], offer(g, p, i, pRiv[g][i], true));
      }
    }
  }
  for (std::size_t g = 0; g < groups.size(); ++g) {
    for (std::size_t i = 0; i < d.size(); ++i) {
      const double reach = bounds[g][i] + 2 * LargestError::kMargin;
      const bool below = g != highest && belowHighestQ.MayReach(reach);
      if (!everywhere.MayReach(reach) && !below) {
        continue;
      }
      for (std::size_t p : groups[g].members) {
        offer(g, p, i, pRiv[g][i], below);
      }
    }
  }
  return {everywhere.Largest(), belowHighestQ.Largest()};
}

RequirementAccuracy MeasureRequirement(double pfa, double pd, double bw, double rc) {
  const Requirement found = FindRequirement(pfa, pd, bw, rc);
  const double error =
      found.snr.outcome == CalcOutcome::Computed ? found.snr.snrDb - found.snrDbExact : kNaN;
  return {found, error};
}

}  // namespace kalvestro
