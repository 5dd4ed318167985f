#pragma once

#include <span>
#include <vector>

#include "analysis/requirement.h"
#include "arith/outcomes.h"

namespace kalvestro {

// How far the window's numbers stand from the exact normal theory, over the points given. Every
// summary keeps the first point of the largest size on a tie, in the order given, and passes over
// points where either side has no value.

// A value and where it was found; NaN in what does not apply.
struct Extreme {
  double value;
  double pfa;
  double q;
  double d;
};

// The window's threshold for one p(FA) beside the exact one.
struct ThresholdAccuracy {
  double pfa;
  double q;          // the window's; NaN where the search refuses pfa
  double tailOfQ;    // the exact false-alarm rate that q gives, in percent
  double exactQ;     // the q whose exact tail is pfa
  double qError;     // q - exactQ
  double tailRatio;  // tailOfQ / pfa: the rate given per rate asked
};

std::vector<ThresholdAccuracy> MeasureThresholds(std::span<const double> pfas);

struct ThresholdSummary {
  Extreme largestQError;  // largest |q - exact q|, with its sign
  // The same among the p(FA) whose q is below the highest q: where the search stops on its grid.
  Extreme largestQErrorBelowHighestQ;
  Extreme largestTailRatio;   // the worst excess of the false-alarm rate
  Extreme smallestTailRatio;  // the worst shortfall
  Extreme highestQ;           // value q, at the smallest p(FA) that gets it
  Extreme lowestQ;            // value q, at the largest p(FA) that gets it
  double highestQTail;        // the exact false-alarm rate of the highest q
  double largestPfaAtHighestQ;
};

ThresholdSummary SummariseThresholds(std::span<const ThresholdAccuracy> thresholds);

// The q of the thresholds, each once, in the order they first come.
std::vector<double> DistinctThresholds(std::span<const ThresholdAccuracy> thresholds);

// p(Riv.) against the exact p(D) at the same q, the window's: the erf estimate's own error.
struct ProbabilityAccuracy {
  double d;
  Calculation pRiv;
  double pExactAtQ;
  double errorAtQ;  // pRiv - pExactAtQ, in percentage points; NaN where p(Riv.) is Skipped
};

std::vector<ProbabilityAccuracy> MeasureAtQ(double q, std::span<const double> d);

struct DetectionSummary {
  Extreme largestErrorAtQ;   // largest |p(Riv.) - exact p(D) at q|, with its sign
  Extreme largestPRiv;       // value p(Riv.)
  double smallestDAbove100;  // the smallest d with p(Riv.) above 100 %; NaN when there is none
};

DetectionSummary SummariseAtQ(double q, std::span<const double> d);

// Largest |p(Riv.) - exact p(D) at q| over every q and d given.
Extreme LargestErrorAtQs(std::span<const double> qs, std::span<const double> d);

// What a user gets: p(Riv.) at the window's q for the p(FA) asked, against the exact p(D) at the
// exact threshold of that p(FA).
struct AskedAccuracy {
  double pfa;
  double q;
  double exactQ;
  double d;
  Calculation pRiv;
  double pExact;
  double error;  // pRiv - pExact, in percentage points; NaN where either has no value
};

// One row per p(FA) and d, d varying fastest.
std::vector<AskedAccuracy> MeasureAsked(std::span<const double> pfas, std::span<const double> d);

struct AskedSummary {
  Extreme largestError;  // largest |p(Riv.) - exact p(D)|, with its sign
  // The same among the p(FA) whose q is below the highest q: where the search stops on its grid.
  Extreme largestErrorBelowHighestQ;
};

// Over every p(FA) and d given.
AskedSummary SummariseAsked(std::span<const double> pfas, std::span<const double> d);

struct RequirementAccuracy {
  Requirement found;
  double error;  // snrDb - snrDbExact, in dB; NaN when either is missing
};

RequirementAccuracy MeasureRequirement(double pfa, double pd, double bw, double rc);

}  // namespace kalvestro
