#pragma once

// How PowerOfTen and PowerOfNineDecimalE are worked out, apart for the tests: base^y as e^(y ln
// base), first quickly, then to double-double accuracy, then exactly, each kept only where its
// error bound decides the rounding (Ziv's strategy). The first try decides all but about one case
// in 500 to 1,000, the second all but about one in 2^48.

#include <optional>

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
