#include "arith/fixed_base_power.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "arith/bit_cast.h"
#include "arith/correctly_rounded_power.h"
#include "arith/quick_exp.h"

namespace kalvestro {
namespace power {
namespace {

// Below it, |y ln base| < 2^-55.4 and base^y lies closer to 1 than the midpoints around it.
constexpr double kSmallestUnlikeOne = 0x1p-56;
// Beyond these powers of two no result is near the doubles: above 2^1025 every power is infinite,
// below 2^-1076 zero (half the smallest subnormal is 2^-1075).
constexpr double kAboveLargest = 1025;
constexpr double kBelowSmallest = -1076;
// The only exact midpoint among the powers of ten, 10^23 = 5^23 * 2^23 with 5^23 of 54 bits, and
// the double it rounds to (to the even significand). No other power of 10 or of the nine-decimal e
// is a midpoint: those of integers are exact or need more bits, the others are irrational.
constexpr double kMidpointExponent = 23;
constexpr double kTenToTheMidpointExponent = 0x1.52d02c7e14af6p+76;

// y ln base = k ln2/64 + r: k and the first part of r, t = y * lnHi - k * C1, are exact (a
// difference within a factor 2, by Sterbenz's lemma, for k != 0).
struct Reduction {
  int k;
  double t;
  DoubleDouble product;
};

// x * 2^exponent for a result of the normal range or beyond, the power of two built from its bits
// where it is a normal double itself (std::ldexp is a call).
double Scaled(double x, int exponent) {
  if (exponent < -1022 || exponent > 1023) {
    return std::ldexp(x, exponent);
  }
  const std::uint64_t bits = static_cast<std::uint64_t>(exponent + 1023) << 52;
  return x * BitCast<double>(bits);
}

Reduction Reduce(const FixedBase& base, double y) {
  const DoubleDouble product = TwoProduct(y, base.lnHi);
  const double k = NearestInteger(product.hi * k64ByLn2);
  return {static_cast<int>(k), product.hi - k * kLn2By64Hi, product};
}

// r to about 2^-94 absolute: the products and sums of the rest, each below 2^-42.8, err by at most
// 2^-95.8 each; below 2^-70, as ExpReducedQuick's bound asks.
[[gnu::always_inline]] inline ScaledDoubleDouble QuickPowerOf(const FixedBase& base, double y) {
  const Reduction reduced = Reduce(base, y);
  const double k = reduced.k;
  const DoubleDouble u = TwoSum(reduced.t, -k * kLn2By64Mid);
  const double rest = reduced.product.lo + (y * base.lnMid + (y * base.lnLo - k * kLn2By64Lo));
  return ExpReducedQuick(reduced.k, TwoSum(u.hi, u.lo + rest));
}

// Below 2^-1021 the result may be subnormal, and its last place is 2^-1074 whatever its size: the
// value in units of 2^-1074, v = m * 2^(exponent + 1074) < 2^53 (exact), is rounded to an integer
// where every value within the bound (2 * bound * v units, which covers the roundings below) rounds
// alike. floor(v.hi + v.lo) is floor(v.hi), less one where v.hi is whole and v.lo negative.
[[gnu::always_inline]] inline std::optional<double> DecidedSubnormal(
    const ScaledDoubleDouble& value, double relativeBound) {
  const int shift = value.exponent + 1074;
  const DoubleDouble v{Scaled(value.mantissa.hi, shift), Scaled(value.mantissa.lo, shift)};
  double whole = std::floor(v.hi);
  if (whole == v.hi && v.lo < 0) {
    whole -= 1;
  }
  const double fraction = (v.hi - whole) + v.lo;
  const double doubt = 2 * relativeBound * v.hi + 0x1p-52;
  if (std::fabs(fraction - 0.5) <= doubt) {
    return std::nullopt;
  }
  // An integer below 2^53 times 2^-1074: exact.
  return std::ldexp(whole + (fraction > 0.5 ? 1 : 0), -1074);
}

// The interval hi + [lo - e, lo + e] holds every value within the bound (e is twice the bound,
// which covers the roundings of lo +- e); rounding to nearest is monotonic, so where both ends give
// one double every value between them does.
[[gnu::always_inline]] inline std::optional<double> Decided(const ScaledDoubleDouble& value,
                                                            double relativeBound) {
  if (value.exponent <= -1022) {
    return DecidedSubnormal(value, relativeBound);
  }
  const DoubleDouble m = value.mantissa;
  const double e = 2 * relativeBound * m.hi;
  const double low = m.hi + (m.lo - e);
  const double high = m.hi + (m.lo + e);
  if (low != high) {
    return std::nullopt;
  }
  // Exact, or infinite where the rounded value is beyond the largest double.
  return Scaled(low, value.exponent);
}

// Inline for each base, whose constants fold into its copy; the slower tries are calls.
[[gnu::always_inline]] inline double PowerOf(const FixedBase& base, double y) {
  if (std::isnan(y)) {
    return y;
  }
  if (y * base.log2 > kAboveLargest) {
    return std::numeric_limits<double>::infinity();
  }
  if (y * base.log2 < kBelowSmallest) {
    return 0.0;
  }
  if (std::fabs(y) < kSmallestUnlikeOne) {
    return 1.0;
  }
  if (base.value == kTen.value && y == kMidpointExponent) {
    return kTenToTheMidpointExponent;
  }
  if (const std::optional<double> quick =
          Decided(QuickPowerOf(base, y), kQuickExpRelativeErrorBound)) {
    return *quick;
  }
  if (const std::optional<double> accurate =
          Decided(AccuratePower(base, y), kExpRelativeErrorBound)) {
    return *accurate;
  }
  return ExactPower(base, y);
}

}  // namespace

ScaledDoubleDouble QuickPower(const FixedBase& base, double y) {
  return QuickPowerOf(base, y);
}

// r to 0.06u^2 absolute (three double-double sums of operands below 0.0056, and products below
// 2^-120), which with ExpReduced's 10.2u^2 keeps within kExpRelativeErrorBound.
ScaledDoubleDouble AccuratePower(const FixedBase& base, double y) {
  const Reduction reduced = Reduce(base, y);
  const double k = reduced.k;
  DoubleDouble r = TwoSum(reduced.t, -k * kLn2By64Mid);
  r = Add(r, reduced.product.lo);
  r = Add(r, TwoProduct(y, base.lnMid));
  r = Add(r, y * base.lnLo - k * kLn2By64Lo);
  return ExpReduced(reduced.k, r);
}

std::optional<double> RoundIfDecided(const ScaledDoubleDouble& value, double relativeBound) {
  return Decided(value, relativeBound);
}

double CorrectlyRoundedPower(const FixedBase& base, double y) {
  return PowerOf(base, y);
}

}  // namespace power

double PowerOfTen(double y) {
  return power::PowerOf(power::kTen, y);
}

double PowerOfNineDecimalE(double y) {
  return power::PowerOf(power::kNineDecimalE, y);
}

}  // namespace kalvestro
