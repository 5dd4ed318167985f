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

// The outer tail's table (analysis/normal_tail_table.py) in runs of pieces: of 1/8 from 1/2, of 1/4
// from 4, of 1/2 from 8 and of 1 from 16 up to kLastPiece.
struct PieceRun {
  double start;
  double perUnit;  // pieces
  int first;       // the run's first piece
};
inline constexpr PieceRun kPieceRuns[] = {{0.5, 8, 0}, {4, 4, 28}, {8, 2, 44}, {16, 1, 60}};
inline constexpr int kLastPieceIndex = 83;

// The piece x lies in, for 0 <= x < kLastPiece; a Newton step may ask just below the first piece,
// whose polynomial holds a little beyond. The run is counted, not branched to: the pieces a
// kernel's points fall in follow no pattern a branch predictor could learn.
inline int PieceIndex(double x) {
  const PieceRun& run = kPieceRuns[(x >= kPieceRuns[1].start) + (x >= kPieceRuns[2].start) +
                                   (x >= kPieceRuns[3].start)];
  const int index = run.first + static_cast<int>((x - run.start) * run.perUnit);
  return index < 0 ? 0 : (index > kLastPieceIndex ? kLastPieceIndex : index);
}

// Beyond these T(x) rounds to 0 (and 100 - T(-x) to 100): T(40) is about 4e-348.
inline constexpr double kLastPiece = 40.0;

// Where the two forms meet: T(1/2), about 30.85 %.
inline constexpr double kCentralEdge = 0.5;
inline constexpr double kTailAtCentralEdge = 0x1.eda8f9d21a50dp+4;

}  // namespace kalvestro
