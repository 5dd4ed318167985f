#pragma once

// Ziv's test of a first try: where every value within its error bound rounds to one double, that
// double is the correctly rounded result; elsewhere a more accurate try decides.

#include "arith/double_double.h"

namespace kalvestro {

// The rounding to nearest of a double-double, and whether it is decided: a bool for a double, a
// mask of the lanes for lanes.
template <typename T, typename Mask>
struct Rounding {
  T value;
  Mask decided;
};

// The interval hi + [lo - e, lo + e] holds every value within the relative bound of m (e is twice
// the bound, which covers the roundings of lo +- e); rounding to nearest is monotonic, so where
// both ends give one double every value between them does. For values in the normal range.
template <typename T = double>
[[gnu::always_inline]] inline auto DecidedRounding(DoubleDoubleOf<T> m, double relativeBound) {
  const T e = 2 * relativeBound * m.hi;
  const T low = m.hi + (m.lo - e);
  const T high = m.hi + (m.lo + e);
  return Rounding<T, decltype(low == high)>{low, low == high};
}

}  // namespace kalvestro
