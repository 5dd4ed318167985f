#pragma once

// How PowerOfTen and PowerOfNineDecimalE are worked out, apart for the tests: base^y as e^(y ln
// base), first quickly, then to double-double accuracy, then exactly, each kept only where its
// error bound decides the rounding (Ziv's strategy). The first try decides all but about one case
// in 500 to 1,000, the second all but about one in 2^48.

#include <cstdint>
#include <optional>

#include "arith/bit_cast.h"
#include "arith/double_double.h"

namespace kalvestro::power {

// A base and its natural logarithm to three doubles (|hi + mid + lo - ln base| < 2^-155 ln base).
struct FixedBase {
  double value;
  double lnHi;
  double lnMid;
  double lnLo;
  // log2(base), to a few digits: where base^y leaves the doubles' range for good.
  double log2;
};

inline constexpr FixedBase kTen{10.0, 0x1.26bb1bbb55516p+1, -0x1.f48ad494ea3e9p-53,
                                -0x1.9ebae3ae0260cp-107, 3.3219280948873622};
inline constexpr FixedBase kNineDecimalE{2.718281828, 0x1.fffffffe8ca4cp-1, -0x1.3938d9ee0a15bp-59,
                                         0x1.1912e0b3c712ap-117, 1.4426950406163893};

// Below it, |y ln base| < 2^-55.4 and base^y lies closer to 1 than the midpoints around it.
inline constexpr double kSmallestUnlikeOne = 0x1p-56;
// The only exact midpoint among the powers of ten, 10^23 = 5^23 * 2^23 with 5^23 of 54 bits. No
// other power of 10 or of the nine-decimal e is a midpoint: those of integers are exact or need
// more bits, the others are irrational.
inline constexpr double kMidpointExponent = 23;

// y ln base = k ln2/64 + r: k and the first part of r, t = y * lnHi - k * C1, are exact (a
// difference within a factor 2, by Sterbenz's lemma, for k != 0). T is double or lanes of them.
template <typename T>
struct Reduction {
  T k;
  T t;
  DoubleDoubleOf<T> product;
};

template <typename T>
[[gnu::always_inline]] inline Reduction<T> Reduce(const FixedBase& base, T y) {
  const DoubleDoubleOf<T> product = TwoProduct<T>(y, base.lnHi);
  const T k = NearestInteger<T>(product.hi * k64ByLn2);
  return {k, product.hi - k * kLn2By64Hi, product};
}

// The quick try's k and r (QuickPower is ExpReducedQuick of them): r to about 2^-94 absolute, the
// products and sums of the rest, each below 2^-42.8, erring by at most 2^-95.8 each; below 2^-70,
// as ExpReducedQuick's bound asks.
template <typename T>
struct ReducedArgument {
  T k;
  DoubleDoubleOf<T> r;
};

template <typename T>
[[gnu::always_inline]] inline ReducedArgument<T> QuickReduction(const FixedBase& base, T y) {
  const Reduction<T> reduced = Reduce<T>(base, y);
  const T k = reduced.k;
  const DoubleDoubleOf<T> u = TwoSum<T>(reduced.t, -k * kLn2By64Mid);
  const T rest = reduced.product.lo + (y * base.lnMid + (y * base.lnLo - k * kLn2By64Lo));
  return {k, TwoSum<T>(u.hi, u.lo + rest)};
}

// 2^exponent for -1022 <= exponent <= 1023, built from its bits (std::ldexp is a call).
inline double NormalPowerOfTwo(int exponent) {
  return BitCast<double>(static_cast<std::uint64_t>(exponent + 1023) << 52);
}

// base^y as a scaled double-double, with a relative error at most kQuickExpRelativeErrorBound
// (Quick) or kExpRelativeErrorBound (Accurate). For 2^-56 <= |y| and |y ln base| <= 760.
ScaledDoubleDouble QuickPower(const FixedBase& base, double y);
ScaledDoubleDouble AccuratePower(const FixedBase& base, double y);

// The double nearest to value, subnormals included, when every number within the relative bound
// of it rounds to that same double; nothing when the rounding is in doubt.
std::optional<double> RoundIfDecided(const ScaledDoubleDouble& value, double relativeBound);

// base^y rounded to nearest from a 512-bit value, subnormals and overflow included: slow, for the
// cases the faster tries leave in doubt, where it is the correctly rounded power. Not for an exact
// midpoint between two doubles (10^23), which no precision decides.
double ExactPower(const FixedBase& base, double y);

// The correctly rounded base^y for every double y.
double CorrectlyRoundedPower(const FixedBase& base, double y);

}  // namespace kalvestro::power
