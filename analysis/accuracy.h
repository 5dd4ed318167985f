#pragma once

#include <cstddef>
#include <vector>

#include "analysis/requirement.h"
#include "arith/outcomes.h"

namespace kalvestro {

// How far the window's numbers stand from the exact normal theory, measured on fixed grids.

// A value and where it was found (a p(FA) or a d).
struct Extreme {
  double value;
  double at;
};

struct ThresholdAccuracy {
  double pfa;
  double q;          // the window's
  double tailOfQ;    // the exact false-alarm rate that q gives, in percent
  double exactQ;     // the q whose exact tail is pfa
  double qError;     // q - exactQ
  double tailRatio;  // tailOfQ / pfa
};

struct ThresholdSummary {
  std::size_t points;             // p(FA) from 0.01 % to 49.5 % in steps of 0.01 %
  Extreme largestQError;          // largest |q - exact q|, with its sign
  Extreme largestQErrorFound;     // the same where the search finds a q, past the lowest q
  Extreme largestTailRatio;       // the worst excess of the false-alarm rate
  Extreme smallestTailRatio;      // the worst shortfall
  double lowestPfaQ;              // the q of the smallest p(FA) on the grid
  double lowestPfaTail;           // the exact tail of that q
  double largestPfaAtLowestPfaQ;  // the largest p(FA) on the grid that still gives that q
  double smallestQ;               // the q of the largest p(FA)
};

struct ProbabilityAccuracy {
  double d;
  Calculation pRiv;
  double pExact;  // at the window's q
  double error;   // p(Riv.) - exact, in percentage points; NaN when p(Riv.) is Skipped
};

struct DetectionAccuracy {
  double pfa;
  double q;
  std::vector<ProbabilityAccuracy> rows;  // a few d from 0 to 40
  Extreme largestError;                   // over d from 0 to 40 in steps of 0.01
  Extreme largestPRiv;
  double firstDAbove100;  // the smallest d of that grid with p(Riv.) above 100, or NaN
};

struct RequirementAccuracy {
  Requirement found;
  double error;  // snrDb - snrDbExact, in dB; NaN when either is missing
};

struct AccuracyReport {
  std::vector<ThresholdAccuracy> thresholds;  // a few p(FA) across the accepted range
  ThresholdSummary thresholdSummary;
  std::vector<DetectionAccuracy> detection;  // at the q of a few p(FA)
  std::size_t distinctQs;                    // the q values the p(FA) grid gives
  Extreme overallError;                      // largest |p(Riv.) - exact| over all of them
  double overallErrorQ;
  double requirementBw, requirementRc;
  std::vector<RequirementAccuracy> requirements;
};

AccuracyReport MeasureAccuracy();

}  // namespace kalvestro
