#include "arith/fixed_base_power.h"

#include <cmath>
#include <limits>

#include "arith/correctly_rounded_power.h"
#include "arith/quick_exp.h"
#include "arith/rounding_decision.h"

namespace kalvestro {
namespace power {
namespace {

// Beyond these powers of two no result is near the doubles: above 2^1025 every power is infinite,
// below 2^-1076 zero (half the smallest subnormal is 2^-1075).
constexpr double kAboveLargest = 1025;
constexpr double kBelowSmallest = -1076;
// 10^kMidpointExponent rounded to the even significand.
constexpr double kTenToTheMidpointExponent = 0x1.52d02c7e14af6p+76;

// x * 2^exponent for a result of the normal range or beyond: a product by the power of two
// where it is a normal double itself.
double Scaled(double x, int exponent) {
  if (exponent < -1022 || exponent > 1023) {
    return std::ldexp(x, exponent);
  }
  return x * NormalPowerOfTwo(exponent);
}

[[gnu::always_inline]] inline ScaledDoubleDouble QuickPowerOf(const FixedBase& base, double y) {
  const ReducedArgument<double> reduced = QuickReduction(base, y);
  return ExpReducedQuick(static_cast<int>(reduced.k), reduced.r);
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

[[gnu::always_inline]] inline std::optional<double> Decided(const ScaledDoubleDouble& value,
                                                            double relativeBound) {
  if (value.exponent <= -1022) {
    return DecidedSubnormal(value, relativeBound);
  }
  const auto rounding = DecidedRounding(value.mantissa, relativeBound);
  if (!rounding.decided) {
    return std::nullopt;
  }
  // Exact, or infinite where the rounded value is beyond the largest double.
  return Scaled(rounding.value, value.exponent);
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
  const Reduction<double> reduced = Reduce(base, y);
  const double k = reduced.k;
  DoubleDouble r = TwoSum(reduced.t, -k * kLn2By64Mid);
  r = Add(r, reduced.product.lo);
  r = Add(r, TwoProduct(y, base.lnMid));
  r = Add(r, y * base.lnLo - k * kLn2By64Lo);
  return ExpReduced(static_cast<int>(k), r);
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
