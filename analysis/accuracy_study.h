#pragma once

#include <cstddef>
#include <vector>

#include "analysis/accuracy.h"

namespace kalvestro {

// The accuracy report's measurements, on the grids of accuracy_grids.h: the numbers only, for a
// report to put in words.

// p(Riv.) against the exact p(D) at the window's q of one p(FA).
struct DetectionAtQ {
  double pfa;
  double q;
  std::vector<ProbabilityAccuracy> rows;
  DetectionSummary summary;
};

struct AccuracyStudy {
  std::size_t finePfas;
  std::vector<ThresholdAccuracy> thresholdRows;
  ThresholdSummary thresholds;  // over the fine p(FA) grid
  std::vector<AskedAccuracy> askedRows;
  AskedAccuracy askedExample;
  AskedSummary asked;  // every p(FA) of the fine grid with every d of the coarse one
  std::vector<DetectionAtQ> detection;
  ProbabilityAccuracy noSignal;  // d = 0 at the first detection q
  std::size_t distinctQs;
  Extreme largestErrorAtQs;  // every q of the fine p(FA) grid with every d of the fine grid
  std::vector<RequirementAccuracy> requirements;
};

AccuracyStudy StudyAccuracy();

}  // namespace kalvestro
