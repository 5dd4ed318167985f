#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "analysis/point_grid.h"
#include "analysis/requirement.h"
#include "arith/outcomes.h"

namespace kalvestro {

// The data of the detection, sweep and required commands: rows of numbers, computed by the numeric
// core and analysis/, in blocks of a bounded size so that no command holds all its rows.

// One point as the window computes it, with the exact theory beside it.
struct SweepRow {
  double pfa;
  double q;              // the window's threshold for pfa
  double qExact;         // the exact one
  double bw, rc, snrDb;  // NaN when d was given directly
  Calculation d;
  Calculation pRiv;  // Skipped when the window gives none
  double pExact;     // the exact p(D) at the exact threshold; NaN where d is Skipped or negative
};

// One row per p(FA), BW, RC and Si/Ni, the last varying fastest; or, with --d, per p(FA) and d.
// Without probabilities, pRiv and pExact are left Skipped and NaN: a pass that only measures the
// other columns need not pay for them.
enum class SweepProbabilities { Computed, Left };
void SweepRows(const PointGrid& points, const std::function<void(std::span<const SweepRow>)>& block,
               SweepProbabilities probabilities = SweepProbabilities::Computed);

// Why a requirement has a blank, in fixed words; empty when none is blank.
enum class RequiredReason {
  None,
  NoSignalNeeded,  // the window's p(Riv.) at d = 0 already reaches it, or p(D) is not above p(FA)
  NeedsLargerD,    // p(Riv.) at the largest d the window takes falls short
  AnyGridSnr,      // met already at the lowest Si/Ni of the grid
  NotReachable,    // no Si/Ni on the grid, or no d at all, reaches it
  OnlyPast100,     // the window reaches it only because p(Riv.) passes 100 %
};

struct RequiredRow {
  Requirement found;  // with AnyGridSnr, its Si/Ni, d and p(Riv.) are Skipped
  RequiredReason window;
  RequiredReason exact;  // None, or why the exact Si/Ni is blank
};

// A requirement as a row: why each answer is blank, and, where the grid's lowest Si/Ni already
// reaches the target, no answer at all (every Si/Ni there is would do).
RequiredRow RequiredRowOf(Requirement found);

// One row per p(FA), p(Riv.) wanted, BW and RC, the last varying fastest.
void RequiredRows(const PointGrid& points,
                  const std::function<void(std::span<const RequiredRow>)>& block);

}  // namespace kalvestro
