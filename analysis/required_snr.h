#pragma once

#include "arith/outcomes.h"

namespace kalvestro {

struct SnrRequirement {
  CalcOutcome outcome;
  double snrDb;  // meaningful on Computed only
};

// The ends of the grid RequiredSnrDb searches, in dB.
inline constexpr double kLowestRequiredSnrDb = -300;
inline constexpr double kHighestRequiredSnrDb = 300;

// The smallest Si/Ni on the 0.01 dB grid, snrDb = k / 100.0 for an integer k in [-30000, 30000],
// at which DetectionIndex(bw, rc, snrDb) is Computed and DetectionPercent with that d and threshold
// q is Computed and >= pdPercent. Skipped when no grid point reaches it, and when pdPercent is not
// above the p(Riv.) of d = 0 (no signal needed). So bw * rc <= 0, any NaN input and an infinite q
// are Skipped too: none of them lets p(Riv.) rise above its value at d = 0.
SnrRequirement RequiredSnrDb(double q, double bw, double rc, double pdPercent);

// What RequiredSnrDb needs of BW and RC alone, the same for every q and p(Riv.) wanted: whether the
// grid's lowest point has a d, and the last point of the run whose d the detection probability
// accepts. Many requirements at one BW and RC work it out once.
struct SnrGrid {
  double bw;
  double rc;
  bool accepted;
  int lastAccepted;
};
SnrGrid SnrGridOf(double bw, double rc);

// RequiredSnrDb(q, grid.bw, grid.rc, pdPercent), bit for bit.
SnrRequirement RequiredSnrDb(double q, const SnrGrid& grid, double pdPercent);

// True when the grid's lowest Si/Ni already reaches the target: every Si/Ni the grid holds would
// do, so the grid gives no answer.
inline bool ReachedAtLowestSnr(const SnrRequirement& required) {
  return required.outcome == CalcOutcome::Computed && required.snrDb == kLowestRequiredSnrDb;
}

}  // namespace kalvestro
