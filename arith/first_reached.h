#pragma once

namespace kalvestro {

// The first integer in [lo, hi] where reached holds, given that it holds at hi and, once it
// holds, holds on up to hi (hi - lo within int): a bisection, asking reached about log2(hi - lo)
// times.
template <typename Predicate>
int FirstReached(int lo, int hi, Predicate reached) {
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (reached(mid)) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return hi;
}

}  // namespace kalvestro
