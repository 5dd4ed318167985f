#pragma once

#include <limits>

namespace kalvestro {

enum class SearchOutcome { Searched, ZeroInput, AboveLimit };

enum class CalcOutcome { Computed, Skipped };

// value is meaningful on Computed only.
struct Calculation {
  CalcOutcome outcome;
  double value;
};

// A value as tables, charts and arrays carry it: a plain double, NaN where the window leaves it
// blank.
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

inline double ValueOrNaN(Calculation calculation) {
  return calculation.outcome == CalcOutcome::Computed ? calculation.value : kNaN;
}

}  // namespace kalvestro
