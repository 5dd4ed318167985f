#pragma once

#include "arith/double_double.h"

namespace kalvestro {

// The upper tail of the unit normal in percent, T(x) = 50 erfc(x / sqrt 2), for an argument
// carried as a double-double: the tail is steep (its relative slope is about x), so the argument's
// own rounding would cost more than the evaluation. Plain IEEE double arithmetic only: the same
// bits on every machine.

// The precision a tail is worked out to: fast, relative error below 2^-63 (then rounded once to
// a double, within 0.5 + 2^-10 ulp of the truth); accurate, below 2^-93, for differences of
// points of the tail.
enum class TailPrecision { kFast, kAccurate };

// T(x) rounded to the nearest double. NaN for NaN; 0 above about 38.75, 100 below -38.75.
double TailPercent(DoubleDouble x, TailPrecision precision);

// Beyond the centre, x >= 1/2: T(x) = exp(-x^2 / 2) S(x) with S slowly varying, and the value kept
// apart from its binary scale, so that a tail far below the doubles still has its digits. S gives
// the Mills ratio (T over the density) as S sqrt(2 pi) / 100.
struct OuterTail {
  ScaledDoubleDouble value;
  double scaled;  // S(x)
};

OuterTail OuterTailPercent(DoubleDouble x, TailPrecision precision);

// Near the centre, |x| <= 1/2: 50 - T(x) = x G(x^2), an odd function whose digits a subtraction
// from 50 would lose near 0.
DoubleDouble CentralPercent(DoubleDouble x, TailPrecision precision);

// T(x) rounded to the nearest double from OuterTailPercent(x).value for x >= 1/2, and from
// OuterTailPercent(-x).value for x <= -1/2 (the mirror), as TailPercent rounds them.
double RoundedOuterTail(const ScaledDoubleDouble& tail);
double RoundedMirrorTail(const ScaledDoubleDouble& mirror);

// The piece of the outer tail's table x lies in, for 1/2 <= x < kLastPiece, in the table's layout
// (analysis/normal_tail_table.py): eighths up to 4, quarters to 8, halves to 16, units to 40.
inline constexpr int kLastPieceIndex = 83;

inline int PieceIndex(double x) {
  int index;
  if (x < 4) {
    index = static_cast<int>((x - 0.5) * 8);
  } else if (x < 8) {
    index = 28 + static_cast<int>((x - 4) * 4);
  } else if (x < 16) {
    index = 44 + static_cast<int>((x - 8) * 2);
  } else {
    index = 60 + static_cast<int>(x - 16);
  }
  // A Newton step may ask just below the first piece; its polynomial holds a little beyond.
  return index < 0 ? 0 : (index > kLastPieceIndex ? kLastPieceIndex : index);
}

// Beyond these T(x) rounds to 0 (and 100 - T(-x) to 100): T(40) is about 4e-348.
inline constexpr double kLastPiece = 40.0;

// Where the two forms meet: T(1/2), about 30.85 %.
inline constexpr double kCentralEdge = 0.5;
inline constexpr double kTailAtCentralEdge = 0x1.eda8f9d21a50dp+4;

}  // namespace kalvestro
