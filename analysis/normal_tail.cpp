#include "analysis/normal_tail.h"

#include <cmath>
#include <span>

#include "analysis/binary_scale.h"
#include "analysis/normal_tail_table.h"

namespace kalvestro {
namespace {

using normal_tail::Coefficient;

DoubleDouble AsDoubleDouble(Coefficient c) {
  return {c.hi, c.lo};
}

// The polynomial in t: the terms from degree split on (1 <= split <= degree) in doubles over t's
// high part, the lower ones in double-doubles (the error analysis is the generator's).
DoubleDouble Polynomial(std::span<const Coefficient> c, DoubleDouble t, int split) {
  const int degree = static_cast<int>(c.size()) - 1;
  double high = c[degree].hi;
  for (int k = degree - 1; k >= split; --k) {
    high = high * t.hi + c[k].hi;
  }
  DoubleDouble sum = Add(Multiply(t, high), AsDoubleDouble(c[split - 1]));
  for (int k = split - 2; k >= 0; --k) {
    sum = Add(Multiply(sum, t), AsDoubleDouble(c[k]));
  }
  return sum;
}

// exp(-(c + t)^2 / 2) = exp(-c^2 / 2 - t (c + t / 2)), reduced by k ln2 / 64 (accurate) or
// k ln2 / 16 = 4k ln2 / 64 (fast). c^2 / 2 is exact (c is a multiple of 1/16 below 40), and so is
// c^2 / 2 - k C1 (below 2^5 in multiples of 2^-43); w = t (c + t / 2) is below 20 with a relative
// error below 9u^2, so the reduced argument errs by below 2^-98 absolute, the relative error it
// gives the result.
ScaledDoubleDouble ExpOfMinusHalfSquare(double c, DoubleDouble t, TailPrecision precision) {
  const DoubleDouble shifted = Add(DoubleDouble{t.hi / 2, t.lo / 2}, c);
  const DoubleDouble w = Multiply(t, shifted);
  const double halfSquare = c * c / 2;
  const bool fast = precision == TailPrecision::kFast;
  const double sixtyFourths = fast ? 4 : 1;
  const double k = NearestInteger((-halfSquare - w.hi) * (k64ByLn2 / sixtyFourths));
  const double kk = k * sixtyFourths;
  const double reduced = -halfSquare - kk * kLn2By64Hi;
  DoubleDouble r = TwoSum(reduced, -kk * kLn2By64Mid);
  r = Add(r, Negate(w));
  r = Add(r, -kk * kLn2By64Lo);
  return fast ? ExpReducedFast(static_cast<int>(k), r) : ExpReduced(static_cast<int>(k), r);
}

// (m.hi + m.lo) 2^exponent rounded once, for 0.99 < m < 2^7 and -1100 < exponent <= 0. Among the
// normal doubles the product with m.hi is exact; below them it rounds, by the first factor kept
// exact and the second rounding once, and the low part then settles what m.hi alone left as a tie.
double Scale(DoubleDouble m, int exponent) {
  if (exponent >= -1021) {
    return m.hi * PowerOfTwo(exponent);
  }
  const double scaled = (m.hi * 0x1p-1000) * PowerOfTwo(exponent + 1000);
  if (std::fabs(scaled) >= 0x1p-1022) {
    return scaled;
  }
  const double back = (scaled * PowerOfTwo(-exponent - 1000)) * 0x1p1000;
  const double remainder = (m.hi - back) + m.lo;
  const double half = PowerOfTwo(-1075 - exponent);
  if (remainder > half) {
    return scaled + 0x1p-1074;
  }
  if (remainder < -half) {
    return scaled - 0x1p-1074;
  }
  return scaled;
}

// An outer tail as a double-double, for 100 - T(-x): below 2^-200 it is lost in 100's rounding.
DoubleDouble Unscaled(const ScaledDoubleDouble& t) {
  if (t.exponent < -200) {
    return {0.0, 0.0};
  }
  const double factor = PowerOfTwo(t.exponent);
  return {t.mantissa.hi * factor, t.mantissa.lo * factor};
}

}  // namespace

double RoundedOuterTail(const ScaledDoubleDouble& tail) {
  return Scale(tail.mantissa, tail.exponent);
}

double RoundedMirrorTail(const ScaledDoubleDouble& mirror) {
  return Add(Negate(Unscaled(mirror)), 100.0).hi;
}

static_assert(kLastPieceIndex == static_cast<int>(std::size(normal_tail::kPieces)) - 1);

OuterTail OuterTailPercent(DoubleDouble x, TailPrecision precision) {
  const normal_tail::Piece& piece = normal_tail::kPieces[PieceIndex(x.hi)];
  const DoubleDouble t = Add(TwoSum(x.hi, -piece.centre), x.lo);
  const std::span<const Coefficient> fast(normal_tail::kFast + piece.fastOffset,
                                          piece.fastDegree + 1);
  const std::span<const Coefficient> accurate(normal_tail::kAccurate + piece.accurateOffset,
                                              piece.accurateDegree + 1);
  const DoubleDouble scaled = precision == TailPrecision::kFast
                                  ? Polynomial(fast, t, normal_tail::kFastSplit)
                                  : Polynomial(accurate, t, piece.accurateSplit);
  const ScaledDoubleDouble e = ExpOfMinusHalfSquare(piece.centre, t, precision);
  return {{Multiply(e.mantissa, scaled), e.exponent}, scaled.hi};
}

DoubleDouble CentralPercent(DoubleDouble x, TailPrecision precision) {
  const DoubleDouble t = Add(Multiply(x, x), -normal_tail::kCentre);
  const DoubleDouble g =
      precision == TailPrecision::kFast
          ? Polynomial(normal_tail::kCentralFast, t, normal_tail::kFastSplit)
          : Polynomial(normal_tail::kCentralAccurate, t, normal_tail::kCentralAccurateSplit);
  return Multiply(x, g);
}

double TailPercent(DoubleDouble x, TailPrecision precision) {
  if (std::isnan(x.hi)) {
    return x.hi;
  }
  if (x.hi >= kLastPiece) {
    return 0.0;
  }
  if (x.hi <= -kLastPiece) {
    return 100.0;
  }
  if (std::fabs(x.hi) <= kCentralEdge) {
    return Add(Negate(CentralPercent(x, precision)), 50.0).hi;
  }
  if (x.hi < 0) {
    return RoundedMirrorTail(OuterTailPercent(Negate(x), precision).value);
  }
  return RoundedOuterTail(OuterTailPercent(x, precision).value);
}

}  // namespace kalvestro
