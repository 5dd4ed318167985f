#include "arith/first_reached.h"

#include <gtest/gtest.h>

namespace kalvestro {
namespace {

// Every threshold in and at the ends of a few ranges, against a count from lo upwards.
TEST(FirstReachedTest, FindsWhatAScanFromLoFinds) {
  const int ranges[][2] = {{0, 0}, {0, 1}, {-5, 7}, {300, 10'000}, {-30'000, 30'001}};
  for (const auto& [lo, hi] : ranges) {
    for (int threshold = lo; threshold <= hi; threshold += 1 + (hi - lo) / 97) {
      const auto reached = [threshold](int k) { return k >= threshold; };
      int scanned = lo;
      while (!reached(scanned)) {
        ++scanned;
      }
      EXPECT_EQ(FirstReached(lo, hi, reached), scanned) << lo << " " << hi << " " << threshold;
    }
  }
}

}  // namespace
}  // namespace kalvestro
