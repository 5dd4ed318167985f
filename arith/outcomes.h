#pragma once

namespace kalvestro {

enum class SearchOutcome { Searched, ZeroInput, AboveLimit };

enum class CalcOutcome { Computed, Skipped };

// value is meaningful on Computed only.
struct Calculation {
  CalcOutcome outcome;
  double value;
};

}  // namespace kalvestro
