#pragma once

#include <cmath>
#include <cstdint>

#include "arith/bit_cast.h"

namespace kalvestro {

enum class SearchOutcome { Searched, ZeroInput, AboveLimit };

enum class CalcOutcome { Computed, Skipped };

// value is meaningful on Computed only.
struct Calculation {
  CalcOutcome outcome;
  double value;
};

// A value as tables, charts and arrays carry it: a plain double, NaN where the window leaves it
// blank. One NaN, the same bits on every machine: quiet_NaN() is 0x7ff7ffffffffffff under
// mips64el's legacy encoding, and a NaN that arithmetic makes has the machine's own bits (x86-64's
// is negative).
inline constexpr std::uint64_t kNaNBits = 0x7ff8000000000000;
inline constexpr double kNaN = BitCast<double>(kNaNBits);

// value, any NaN as kNaN: for a number written or handed out.
inline double WithCanonicalNaN(double value) {
  return std::isnan(value) ? kNaN : value;
}

inline double ValueOrNaN(Calculation calculation) {
  return calculation.outcome == CalcOutcome::Computed ? calculation.value : kNaN;
}

}  // namespace kalvestro
