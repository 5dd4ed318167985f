#include "analysis/normal_tail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "analysis/normal_tail_inverse.h"

namespace kalvestro {
namespace {

// The fast tail (2^-63) against the accurate one (2^-93) over the whole domain, every piece and
// both forms, on many more points than the 60-digit references: rounded once, the two may differ
// only where the true value lies within 2^-10 ulp of a rounding boundary, and then by one ulp.
TEST(NormalTail, FastAndAccurateAgreeWithinTheirBounds) {
  std::mt19937_64 random(20261226);
  std::uniform_real_distribution<double> argument(-39.5, 39.5);
  std::uniform_real_distribution<double> low(-0x1p-54, 0x1p-54);
  int apart = 0;
  constexpr int kPoints = 200000;
  for (int i = 0; i < kPoints; ++i) {
    const double hi = argument(random);
    const DoubleDouble x = {hi, hi * low(random)};
    const double fast = TailPercent(x, TailPrecision::kFast);
    const double accurate = TailPercent(x, TailPrecision::kAccurate);
    if (fast != accurate) {
      ASSERT_EQ(std::nextafter(fast, accurate), accurate) << std::hexfloat << x.hi << " " << x.lo;
      ++apart;
    }
  }
  // About 2^-9 of all points lie that near a boundary.
  EXPECT_LT(apart, kPoints / 100);
}

// A point of the fast tail is within its bound of the accurate one: 2^-60 relative.
TEST(NormalTail, FastAndAccuratePointsAgreeWithinTheirBounds) {
  std::mt19937_64 random(20261227);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int i = 0; i < 100000; ++i) {
    const int kind = i % 3;
    const double p = kind == 0
                         ? std::ldexp(1 + unit(random), -static_cast<int>(unit(random) * 1073))
                     : kind == 1 ? 100 * unit(random)
                                 : 50 + (unit(random) - 0.5) * std::pow(10.0, -12 * unit(random));
    if (!(p > 0 && p < 100)) {
      continue;
    }
    const DoubleDouble fast = PointOfTail(p, TailPrecision::kFast);
    const DoubleDouble accurate = PointOfTail(p, TailPrecision::kAccurate);
    ASSERT_LE(std::fabs(Subtract(fast, accurate).hi), 0x1p-60 * std::fabs(accurate.hi))
        << std::hexfloat << p;
  }
}

}  // namespace
}  // namespace kalvestro
