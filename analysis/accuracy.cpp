#include "analysis/accuracy.h"

#include <cmath>
#include <limits>
#include <span>

#include "analysis/exact_theory.h"
#include "analysis/operating_points.h"
#include "analysis/partial_sums.h"
#include "analysis/sweep.h"
#include "arith/detection_terms.h"
#include "arith/threshold.h"

namespace kalvestro {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

constexpr double kTablePfas[] = {0.01, 0.02, 0.05, 0.1, 0.13, 0.14, 0.2, 0.5, 1,
                                 2,    5,    10,   20,  30,   40,   49,  49.5};
constexpr double kTableIndices[] = {0, 0.5, 1, 2, 3, 4, 5, 6, 8, 10, 15, 20, 25, 30, 35, 40};
constexpr double kDetectionPfas[] = {10, 1, 0.1};
constexpr double kRequirementBw = 1000;
constexpr double kRequirementRc = 10;
constexpr double kRequirementPds[] = {50, 90, 99};

// The fine grids: hundredths, as k / 100.0 so that each is the double nearest its decimal, up to
// the largest p(FA) the search takes and over the whole range of d that p(Riv.) is computed for.
constexpr double kHundred = 100.0;
constexpr int kPfaHundredthsFirst = 1;
constexpr int kPfaHundredthsLast = static_cast<int>(kLargestPfa * kHundred);
constexpr int kIndexHundredthsFirst = static_cast<int>(kLowestD * kHundred);
constexpr int kIndexHundredthsLast = static_cast<int>(kHighestD * kHundred);

std::vector<double> Hundredths(int first, int last) {
  std::vector<double> values;
  for (int k = first; k <= last; ++k) {
    values.push_back(k / kHundred);
  }
  return values;
}

// Keeps the value of largest magnitude, the first one on a tie; NaN is no value.
bool KeepLargest(Extreme& kept, double value, double at) {
  if (std::isnan(value) || !(std::isnan(kept.value) || std::fabs(value) > std::fabs(kept.value))) {
    return false;
  }
  kept = {value, at};
  return true;
}

ThresholdAccuracy MeasureThreshold(double pfa) {
  const double q = ThresholdFor(pfa);
  const double tail = ExactTailPercent(q);
  const double exactQ = ExactThreshold(pfa);
  return {pfa, q, tail, exactQ, q - exactQ, tail / pfa};
}

ThresholdSummary SummariseThresholds(std::span<const ThresholdAccuracy> grid) {
  const ThresholdAccuracy& first = grid.front();
  ThresholdSummary summary{};
  summary.points = grid.size();
  summary.largestQError = summary.largestQErrorFound = {kNaN, kNaN};
  summary.largestTailRatio = summary.smallestTailRatio = {first.tailRatio, first.pfa};
  summary.lowestPfaQ = first.q;
  summary.lowestPfaTail = first.tailOfQ;
  summary.smallestQ = grid.back().q;
  for (const ThresholdAccuracy& row : grid) {
    KeepLargest(summary.largestQError, row.qError, row.pfa);
    if (row.tailRatio > summary.largestTailRatio.value) {
      summary.largestTailRatio = {row.tailRatio, row.pfa};
    }
    if (row.tailRatio < summary.smallestTailRatio.value) {
      summary.smallestTailRatio = {row.tailRatio, row.pfa};
    }
    if (row.q == summary.lowestPfaQ) {
      summary.largestPfaAtLowestPfaQ = row.pfa;
    } else {
      KeepLargest(summary.largestQErrorFound, row.qError, row.pfa);
    }
  }
  return summary;
}

ProbabilityAccuracy MeasureProbability(double q, double d, Calculation pRiv) {
  const double pExact = ExactDetectionPercent(q, d);
  const double error = pRiv.outcome == CalcOutcome::Computed ? pRiv.value - pExact : kNaN;
  return {d, pRiv, pExact, error};
}

DetectionAccuracy MeasureDetection(double pfa, std::span<const double> fineIndices) {
  DetectionAccuracy measured{pfa, ThresholdFor(pfa), {}, {kNaN, kNaN}, {kNaN, kNaN}, kNaN};
  const std::vector<Calculation> tableP = SweepDetectionPercent(measured.q, kTableIndices);
  for (std::size_t i = 0; i < tableP.size(); ++i) {
    measured.rows.push_back(MeasureProbability(measured.q, kTableIndices[i], tableP[i]));
  }
  const std::vector<Calculation> fineP = SweepDetectionPercent(measured.q, fineIndices);
  for (std::size_t i = 0; i < fineP.size(); ++i) {
    const ProbabilityAccuracy point = MeasureProbability(measured.q, fineIndices[i], fineP[i]);
    KeepLargest(measured.largestError, point.error, point.d);
    if (point.pRiv.outcome != CalcOutcome::Computed) {
      continue;
    }
    if (std::isnan(measured.largestPRiv.value) || point.pRiv.value > measured.largestPRiv.value) {
      measured.largestPRiv = {point.pRiv.value, point.d};
    }
    if (std::isnan(measured.firstDAbove100) && point.pRiv.value > kHundred) {
      measured.firstDAbove100 = point.d;
    }
  }
  return measured;
}

std::vector<double> DistinctQs(std::span<const ThresholdAccuracy> grid) {
  std::vector<double> qs;
  for (const ThresholdAccuracy& row : grid) {
    if (qs.empty() || row.q != qs.back()) {
      qs.push_back(row.q);
    }
  }
  return qs;
}

RequirementAccuracy MeasureRequirement(double pfa, double pd) {
  const Requirement found = FindRequirement(pfa, pd, kRequirementBw, kRequirementRc);
  const double error =
      found.snr.outcome == CalcOutcome::Computed ? found.snr.snrDb - found.snrDbExact : kNaN;
  return {found, error};
}

}  // namespace

AccuracyReport MeasureAccuracy() {
  AccuracyReport report{};
  for (double pfa : kTablePfas) {
    report.thresholds.push_back(MeasureThreshold(pfa));
  }
  std::vector<ThresholdAccuracy> pfaGrid;
  for (double pfa : Hundredths(kPfaHundredthsFirst, kPfaHundredthsLast)) {
    pfaGrid.push_back(MeasureThreshold(pfa));
  }
  report.thresholdSummary = SummariseThresholds(pfaGrid);

  const std::vector<double> fineIndices = Hundredths(kIndexHundredthsFirst, kIndexHundredthsLast);
  for (double pfa : kDetectionPfas) {
    report.detection.push_back(MeasureDetection(pfa, fineIndices));
  }
  const std::vector<double> qs = DistinctQs(pfaGrid);
  report.distinctQs = qs.size();
  report.overallError = {kNaN, kNaN};
  for (double q : qs) {
    const std::vector<Calculation> p = SweepDetectionPercent(q, fineIndices);
    for (std::size_t i = 0; i < p.size(); ++i) {
      if (KeepLargest(report.overallError, MeasureProbability(q, fineIndices[i], p[i]).error,
                      fineIndices[i])) {
        report.overallErrorQ = q;
      }
    }
  }

  report.requirementBw = kRequirementBw;
  report.requirementRc = kRequirementRc;
  for (double pfa : kDetectionPfas) {
    for (double pd : kRequirementPds) {
      report.requirements.push_back(MeasureRequirement(pfa, pd));
    }
  }
  return report;
}

}  // namespace kalvestro
