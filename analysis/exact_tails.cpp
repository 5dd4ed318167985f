#include "analysis/exact_tails.h"

#include "analysis/lane_set.h"

// The AVX2 instances of the lanes' templates never stand alone (see InAvx2): GCC's warning of
// how their vectors would pass to a function compiled without AVX is moot.
#if defined(KALVESTRO_SSE2_LANES)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <utility>

#include "analysis/binary_scale.h"
#include "analysis/exact_theory.h"
#include "analysis/lanes.h"
#include "analysis/natural_log.h"
#include "analysis/normal_tail.h"
#include "analysis/normal_tail_inverse.h"
#include "analysis/normal_tail_table.h"
#include "analysis/paired_lanes.h"
#include "analysis/tail_point_constants.h"
#include "arith/double_double.h"
#include "arith/outcomes.h"
#include "arith/quick_exp.h"

namespace kalvestro {
namespace {

#if defined(KALVESTRO_LANES)

using normal_tail::kFastSplit;

constexpr int MostFastTerms() {
  int most = 0;
  for (const normal_tail::Piece& piece : normal_tail::kPieces) {
    most = std::max(most, piece.fastDegree + 1);
  }
  return most;
}

constexpr int kFastTerms = MostFastTerms();

// A piece of the outer tail's fast polynomial with every piece's number of terms, the missing
// highest ones zeros: Horner's steps through them leave 0 * t + 0 = +-0 until the piece's own
// highest coefficient, +-0 * t + c = c, so each lane then takes the scalar steps from the same
// value and a lane may hold any piece.
struct PaddedPiece {
  double centre = 0.0;
  double hi[kFastTerms] = {};
  double lo[kFastSplit] = {};
};

constexpr auto PaddedPieces() {
  std::array<PaddedPiece, std::size(normal_tail::kPieces)> padded{};
  for (std::size_t i = 0; i < padded.size(); ++i) {
    const normal_tail::Piece& piece = normal_tail::kPieces[i];
    const normal_tail::Coefficient* c = normal_tail::kFast + piece.fastOffset;
    if (c[piece.fastDegree].hi == 0) {
      throw "a highest coefficient of zero would start Horner's steps from another zero";
    }
    padded[i].centre = piece.centre;
    for (int k = 0; k <= piece.fastDegree; ++k) {
      padded[i].hi[k] = c[k].hi;
    }
    for (int k = 0; k < kFastSplit; ++k) {
      padded[i].lo[k] = c[k].lo;
    }
  }
  return padded;
}

constexpr auto kPaddedPieces = PaddedPieces();

// Points a chunk holds: its queues stay in the first-level cache.
constexpr std::size_t kChunk = 256;
// Room for a queue's last lanes, filled with copies of its last point: a step's eight.
constexpr std::size_t kMostLanes = 8;

// A chunk's points sorted by the form of their tail (TailPercent's branches), each form then
// worked out in lanes, and the rest (NaN, beyond the last piece) one by one.
struct Queues {
  // 1/2 < |x| < 40: |x|, its piece, where the tail goes and whether it is 100 - T(|x|).
  double outerHi[kChunk + kMostLanes];
  double outerLo[kChunk + kMostLanes];
  const PaddedPiece* piece[kChunk + kMostLanes];
  double mantissaHi[kChunk + kMostLanes];
  double mantissaLo[kChunk + kMostLanes];
  double scaled[kChunk + kMostLanes];  // OuterTail's
  int k[kChunk + kMostLanes];
  std::uint16_t outerAt[kChunk];
  bool mirror[kChunk];
  std::size_t outer = 0;
  // |x| <= 1/2.
  double centralHi[kChunk + kMostLanes];
  double centralLo[kChunk + kMostLanes];
  double centralTail[kChunk + kMostLanes];
  std::uint16_t centralAt[kChunk];
  bool centralMirror[kChunk];  // a threshold's
  std::size_t central = 0;

  // T(x) to p[at], now or once the queues are worked out.
  void Take(std::size_t at, double hi, double lo, double* p) {
    const double size = std::fabs(hi);
    if (!(size < kLastPiece)) {
      p[at] = WithCanonicalNaN(TailPercent({hi, lo}, TailPrecision::kFast));
    } else if (size <= kCentralEdge) {
      centralHi[central] = hi;
      centralLo[central] = lo;
      centralAt[central++] = static_cast<std::uint16_t>(at);
    } else {
      const bool below = hi < 0;
      TakeOuter(at, below ? -hi : hi, below ? -lo : lo, below);
    }
  }

  // OuterTailPercent({hi, lo}) for p[at], to be rounded or taken on by the caller.
  void TakeOuter(std::size_t at, double hi, double lo, bool mirrored) {
    outerHi[outer] = hi;
    outerLo[outer] = lo;
    piece[outer] = &kPaddedPieces[static_cast<std::size_t>(PieceIndex(hi))];
    mirror[outer] = mirrored;
    outerAt[outer++] = static_cast<std::uint16_t>(at);
  }

  OuterTail OuterAt(std::size_t n) const {
    const int j = k[n] & 15;
    return {{{mantissaHi[n], mantissaLo[n]}, (k[n] - j) / 16}, scaled[n]};
  }
};

// A queue of count points (count > 0) filled up to whole lanes with copies of its last point.
template <typename L, typename T>
void FillLanes(T* queue, std::size_t count) {
  for (std::size_t k = count; k % L::kCount != 0; ++k) {
    queue[k] = queue[count - 1];
  }
}

// The upper tails of a chunk's thresholds and what their steps take from them: the binary scales
// of RoughLog (its mantissa in [sqrt(1/2), sqrt 2)) and of OuterStep (frexp's), and what the step
// gives: its relative residual e and the point.
struct Steps {
  double upper[kChunk + kMostLanes];
  double logMantissa[kChunk + kMostLanes];
  double logExponent[kChunk + kMostLanes];
  double fraction[kChunk + kMostLanes];
  int exponent[kChunk + kMostLanes];
  double e[kChunk + kMostLanes];
  double step[kChunk + kMostLanes];
  double stepLo[kChunk + kMostLanes];

  void Take(std::size_t n, double p) {
    upper[n] = p;
    int binary = 0;
    fraction[n] = FractionAndExponent(p, &binary);
    exponent[n] = binary;
    // Counted, not branched on: half the mantissas are low. A product by 1 is the mantissa itself.
    const int low = fraction[n] < kRoughLogSqrtHalf;
    logMantissa[n] = fraction[n] * (1 + low);
    logExponent[n] = binary - low;
  }

  template <typename L>
  void FillLanes(std::size_t count) {
    kalvestro::FillLanes<L>(upper, count);
    kalvestro::FillLanes<L>(logMantissa, count);
    kalvestro::FillLanes<L>(logExponent, count);
    kalvestro::FillLanes<L>(fraction, count);
    kalvestro::FillLanes<L>(exponent, count);
  }
};

template <typename L>
struct TailLanes {
  // The lanes with double's operators: arith/double_double.h's templates run in them.
  using T = LaneValues<L>;
  using Value = DoubleDoubleOf<T>;

  [[gnu::always_inline]] static T Load(const double* from) { return L::Load(from); }
  [[gnu::always_inline]] static void Store(double* to, T x) { L::Store(to, x.v); }

  // normal_tail.cpp's Polynomial: c(k) gives the coefficient k's high parts, cLo(k) the low ones.
  template <typename High, typename Low>
  [[gnu::always_inline]] static Value Polynomial(High c, Low cLo, int degree, Value t) {
    T high = c(degree);
    for (int k = degree - 1; k >= kFastSplit; --k) {
      high = high * t.hi + c(k);
    }
    Value sum = Add<T>(Multiply<T>(t, high), Value{c(kFastSplit - 1), cLo(kFastSplit - 1)});
    for (int k = kFastSplit - 2; k >= 0; --k) {
      sum = Add<T>(Multiply<T>(sum, t), Value{c(k), cLo(k)});
    }
    return sum;
  }

  // OuterTailPercent(x, kFast).value's mantissa and ExpReducedFast's k, at queue[first...].
  template <std::size_t... I>
  [[gnu::always_inline]] static void Outer(Queues& queue, std::size_t first,
                                           std::index_sequence<I...>) {
    const PaddedPiece* const* piece = queue.piece + first;
    const T half = 0.5;
    const T centre = L::Of(piece[I]->centre...);
    const Value x = {Load(queue.outerHi + first), Load(queue.outerLo + first)};
    const Value t = Add<T>(TwoSum<T>(x.hi, -centre), x.lo);
    const Value scaled =
        Polynomial([&](int k) { return L::Of(piece[I]->hi[k]...); },
                   [&](int k) { return L::Of(piece[I]->lo[k]...); }, kFastTerms - 1, t);
    // ExpOfMinusHalfSquare, fast.
    const Value shifted = Add<T>(Value{t.hi * half, t.lo * half}, centre);
    const Value w = Multiply<T>(t, shifted);
    const T minusHalfSquare = -(centre * centre * half);
    const T k = NearestInteger<T>((minusHalfSquare - w.hi) * (k64ByLn2 / kSixtyFourths));
    const T kk = k * kSixtyFourths;
    const T reduced = minusHalfSquare - kk * kLn2By64Hi;
    Value r = TwoSum<T>(reduced, -kk * kLn2By64Mid);
    r = Add<T>(r, Negate<T>(w));
    r = Add<T>(r, -kk * kLn2By64Lo);
    // ExpReducedFast.
    using namespace exp_constants;
    const T y = r.hi;
    T cube = kInverseFactorial8;
    for (int n = 7; n >= 3; --n) {
      cube = cube * y + kInverseFactorial[n].hi;
    }
    cube = cube * (y * y * y);
    const Value square = Multiply<T>(r, r);
    const Value sum =
        Add<T>(Add<T>(Add<T>(Value{square.hi * half, square.lo * half}, cube), r), 1.0);
    double ks[L::kCount];
    Store(ks, k);
    int* const kOut = queue.k + first;
    ((kOut[I] = static_cast<int>(ks[I])), ...);
    const Value power = {L::Of(kTwoToJBy64[static_cast<std::size_t>(4 * (kOut[I] & 15))].hi...),
                         L::Of(kTwoToJBy64[static_cast<std::size_t>(4 * (kOut[I] & 15))].lo...)};
    const Value mantissa = Multiply<T>(Multiply<T>(power, sum), scaled);
    Store(queue.mantissaHi + first, mantissa.hi);
    Store(queue.mantissaLo + first, mantissa.lo);
    Store(queue.scaled + first, scaled.hi);
  }

  // CentralPercent(x, kFast).
  [[gnu::always_inline]] static Value CentralPercent(Value x) {
    const Value t = Add<T>(Multiply<T>(x, x), -normal_tail::kCentre);
    const Value g = Polynomial([](int k) { return T(normal_tail::kCentralFast[k].hi); },
                               [](int k) { return T(normal_tail::kCentralFast[k].lo); },
                               static_cast<int>(std::size(normal_tail::kCentralFast)) - 1, t);
    return Multiply<T>(x, g);
  }

  // Add(Negate(CentralPercent(x, kFast)), 50).hi at queue[first...].
  [[gnu::always_inline]] static void Central(Queues& queue, std::size_t first) {
    const Value x = {Load(queue.centralHi + first), Load(queue.centralLo + first)};
    Store(queue.centralTail + first, Add<T>(Negate<T>(CentralPercent(x)), 50.0).hi);
  }

  // Exp({a, 0}).hi for -1/8 <= a <= 0 (ExpScaled and ExpReduced; its power of two then a product).
  template <std::size_t... I>
  [[gnu::always_inline]] static T ExpOfSmallNegative(T a, std::index_sequence<I...>) {
    using namespace exp_constants;
    const T k = NearestInteger<T>(a * k64ByLn2);
    Value r = TwoSum<T>(a, -k * kLn2By64Hi);
    r = Add<T>(r, -k * kLn2By64Mid);
    r = Add<T>(r, 0.0);
    r = Add<T>(r, -k * kLn2By64Lo);
    const T y = r.hi;
    const T high = kInverseFactorial8 +
                   y * (kInverseFactorial9 + y * (kInverseFactorial10 + y * kInverseFactorial11));
    const auto factorial = [](int n) {
      return Value{kInverseFactorial[static_cast<std::size_t>(n)].hi,
                   kInverseFactorial[static_cast<std::size_t>(n)].lo};
    };
    Value s = Add<T>(factorial(7), Multiply<T>(r, high));
    for (int n = 6; n >= 2; --n) {
      s = Add<T>(factorial(n), Multiply<T>(s, r));
    }
    s = Add<T>(Multiply<T>(s, r), 1.0);
    s = Add<T>(Multiply<T>(s, r), 1.0);
    double ks[L::kCount];
    Store(ks, k);
    const int kInt[] = {static_cast<int>(ks[I])...};
    const std::size_t j[] = {static_cast<std::size_t>(kInt[I] & 63)...};
    const Value power = {L::Of(kTwoToJBy64[j[I]].hi...), L::Of(kTwoToJBy64[j[I]].lo...)};
    const T scale = L::Of(PowerOfTwo((kInt[I] - static_cast<int>(j[I])) / 64)...);
    return Multiply<T>(power, s).hi * scale;
  }

  // CentralStep(x, 50 - p, kFast, Halley's) at queue[first...], p being steps.upper.
  [[gnu::always_inline]] static Value CentralStep(const Queues& queue, const Steps& steps,
                                                  std::size_t first) {
    const Value x = {Load(queue.centralHi + first), Load(queue.centralLo + first)};
    const T gap = 50.0 - Load(steps.upper + first);
    const Value residual = Add<T>(Negate<T>(CentralPercent(x)), gap);
    const T exp = ExpOfSmallNegative(-x.hi * x.hi / 2.0, std::make_index_sequence<L::kCount>());
    const T density = tail_point::kHundredBySqrtTwoPi * exp;
    const T newton = residual.hi / density;
    const T halley = newton / (1.0 + x.hi * newton / 2.0);
    return Add<T>(x, halley);
  }

  // Guess, both of its forms in every lane and each lane's taken (RoughLog's series within).
  [[gnu::always_inline]] static T Guess(const Steps& steps, std::size_t n) {
    using namespace tail_point;
    const T one = 1.0;
    const T p = Load(steps.upper + n);
    const T m = Load(steps.logMantissa + n);
    const T s = (m - one) / (m + one);
    const T s2 = s * s;
    T series = 1.0 / 21;
    for (int k = 19; k >= 1; k -= 2) {
      series = series * s2 + 1.0 / k;
    }
    const T log = 2.0 * s * series + Load(steps.logExponent + n) * kLn2.hi;
    const T r = L::Sqrt((-2.0 * (log - kLn100)).v);
    T num = kC[0];
    for (int k = 1; k < 6; ++k) {
      num = num * r + kC[k];
    }
    T den = kD[0];
    for (int k = 1; k < 4; ++k) {
      den = den * r + kD[k];
    }
    den = den * r + one;
    const T tail = -num / den;
    const T c = (p - 50.0) / 100.0;
    const T c2 = c * c;
    num = kA[0];
    for (int k = 1; k < 6; ++k) {
      num = num * c2 + kA[k];
    }
    den = kB[0];
    for (int k = 1; k < 5; ++k) {
      den = den * c2 + kB[k];
    }
    den = den * c2 + one;
    const T central = -c * num / den;
    return L::Select(L::Above(T(kLowerTailPercent).v, p.v), tail.v, central.v);
  }

  // FastOuterStep with LogOnePlus's series; a lane whose e is beyond it is the caller's.
  template <std::size_t... I>
  [[gnu::always_inline]] static void OuterStep(const Queues& queue, Steps& steps, std::size_t n,
                                               std::index_sequence<I...>) {
    using namespace tail_point;
    const int* k = queue.k + n;
    const int* exponent = steps.exponent + n;
    const T scale = L::Of(PowerOfTwo((k[I] - (k[I] & 15)) / 16 - exponent[I])...);
    const Value t = {Load(queue.mantissaHi + n) * scale, Load(queue.mantissaLo + n) * scale};
    const T p = Load(steps.fraction + n);
    const Value excess = Add<T>(t, -p);
    const T mills = Load(queue.scaled + n) * kInverseSqrtTwoPi;
    const T e = (excess.hi + excess.lo) / p;
    const T log = e + e * e * (-0.5 + e * (1.0 / 3 - e / 4.0));
    const T one = 1.0;
    const T newton = mills * log;
    const Value x = {Load(queue.outerHi + n), Load(queue.outerLo + n)};
    const T halley = newton / (one - newton * (x.hi * mills - one) / (2.0 * mills));
    const Value step = Add<T>(x, halley);
    Store(steps.e + n, e);
    Store(steps.step + n, step.hi);
    Store(steps.stepLo + n, step.lo);
  }

  // Every queued outer tail.
  [[gnu::always_inline]] static void OuterTails(Queues& queue) {
    if (queue.outer > 0) {
      FillLanes<L>(queue.outerHi, queue.outer);
      FillLanes<L>(queue.outerLo, queue.outer);
      FillLanes<L>(queue.piece, queue.outer);
      for (std::size_t first = 0; first < queue.outer; first += L::kCount) {
        Outer(queue, first, std::make_index_sequence<L::kCount>());
      }
    }
  }

  // Every queued point's tail to p.
  [[gnu::always_inline]] static void Finish(Queues& queue, double* p) {
    OuterTails(queue);
    for (std::size_t n = 0; n < queue.outer; ++n) {
      const ScaledDoubleDouble tail = queue.OuterAt(n).value;
      p[queue.outerAt[n]] = queue.mirror[n] ? RoundedMirrorTail(tail) : RoundedOuterTail(tail);
    }
    if (queue.central > 0) {
      FillLanes<L>(queue.centralHi, queue.central);
      FillLanes<L>(queue.centralLo, queue.central);
      for (std::size_t first = 0; first < queue.central; first += L::kCount) {
        Central(queue, first);
      }
      for (std::size_t n = 0; n < queue.central; ++n) {
        p[queue.centralAt[n]] = queue.centralTail[n];
      }
    }
    queue.outer = 0;
    queue.central = 0;
  }

  [[gnu::always_inline]] static void FastOuterTails(const DoubleDouble* x, OuterTail* tails,
                                                    std::size_t count) {
    Queues queue;
    for (std::size_t first = 0; first < count; first += kChunk) {
      const std::size_t points = std::min(kChunk, count - first);
      for (std::size_t k = 0; k < points; ++k) {
        queue.TakeOuter(k, x[first + k].hi, x[first + k].lo, false);
      }
      OuterTails(queue);
      for (std::size_t n = 0; n < points; ++n) {
        tails[first + n] = queue.OuterAt(n);
      }
      queue.outer = 0;
    }
  }

  // ExactTailPercent at each point.
  [[gnu::always_inline]] static void Tails(const double* q, double* p, std::size_t count) {
    Queues queue;
    for (std::size_t first = 0; first < count; first += kChunk) {
      const std::size_t points = std::min(kChunk, count - first);
      for (std::size_t k = 0; k < points; ++k) {
        queue.Take(k, q[first + k], 0.0, p + first);
      }
      Finish(queue, p + first);
    }
  }

  // q - sqrt(d) at the points from first on, lanes past count filled with 1 - sqrt(1).
  [[gnu::always_inline]] static Value Argument(const double* q, std::size_t qStep, const double* d,
                                               std::size_t first, std::size_t count) {
    T qs;
    T ds;
    if (count == L::kCount) {
      qs = qStep == 0 ? T(*q) : Load(q + first);
      ds = Load(d + first);
    } else {
      double qPart[L::kCount];
      double dPart[L::kCount];
      for (std::size_t k = 0; k < L::kCount; ++k) {
        qPart[k] = k < count ? q[(first + k) * qStep] : 1.0;
        dPart[k] = k < count ? d[first + k] : 1.0;
      }
      qs = Load(qPart);
      ds = Load(dPart);
    }
    const Value amplitude = SqrtOfPositive<T>({ds, 0.0});
    return Add<T>(TwoSum<T>(qs, -amplitude.hi), -amplitude.lo);
  }

  // ExactDetectionPercent at each point: q - sqrt(d) in lanes where d > 0 and both are finite,
  // the rest one by one.
  [[gnu::always_inline]] static void Detection(const double* q, std::size_t qStep, const double* d,
                                               double* p, std::size_t count) {
    Queues queue;
    double argumentHi[kChunk + kMostLanes];
    double argumentLo[kChunk + kMostLanes];
    for (std::size_t first = 0; first < count; first += kChunk) {
      const std::size_t points = std::min(kChunk, count - first);
      for (std::size_t k = 0; k < points; k += L::kCount) {
        const Value x = Argument(q, qStep, d, first + k, std::min(L::kCount, points - k));
        Store(argumentHi + k, x.hi);
        Store(argumentLo + k, x.lo);
      }
      for (std::size_t k = 0; k < points; ++k) {
        const double qk = q[(first + k) * qStep];
        const double dk = d[first + k];
        if (std::isfinite(qk) && dk > 0 && std::isfinite(dk)) {
          queue.Take(k, argumentHi[k], argumentLo[k], p + first);
        } else {
          p[first + k] = ExactDetectionPercent(qk, dk);
        }
      }
      Finish(queue, p + first);
    }
  }

  // PointOfTail(p, kFast) at each percentage 0 < p < 100, handed to point(k, x), and for the rest
  // nothing(k): the first guess and the fast step in lanes (normal_tail_inverse.cpp's Guess,
  // CentralStep and OuterStep); a lane whose outer step needs the logarithm goes one by one.
  template <typename Point, typename Nothing>
  [[gnu::always_inline]] static void Points(const double* percent, std::size_t count, Point point,
                                            Nothing nothing) {
    Queues queue;
    Steps steps;
    Steps central;
    for (std::size_t first = 0; first < count; first += kChunk) {
      const std::size_t points = std::min(kChunk, count - first);
      for (std::size_t k = 0; k < points; ++k) {
        const double p = percent[first + k];
        const bool mirrored = p > 50;
        const double upper = mirrored ? 100 - p : p;
        if (!(p > 0 && p < 100)) {
          nothing(first + k);
        } else if (upper < kTailAtCentralEdge) {
          steps.Take(queue.outer, upper);
          queue.outerLo[queue.outer] = mirrored ? -0.0 : 0.0;
          queue.mirror[queue.outer] = mirrored;
          queue.outerAt[queue.outer++] = static_cast<std::uint16_t>(k);
        } else {
          central.Take(queue.central, upper);
          queue.centralLo[queue.central] = mirrored ? -0.0 : 0.0;
          queue.centralMirror[queue.central] = mirrored;
          queue.centralAt[queue.central++] = static_cast<std::uint16_t>(k);
        }
      }
      if (queue.central > 0) {
        central.FillLanes<L>(queue.central);
        FillLanes<L>(queue.centralLo, queue.central);
        for (std::size_t n = 0; n < queue.central; n += L::kCount) {
          Store(queue.centralHi + n, Guess(central, n));
        }
        for (std::size_t n = 0; n < queue.central; n += L::kCount) {
          const Value step = CentralStep(queue, central, n);
          Store(central.step + n, step.hi);
          Store(central.stepLo + n, step.lo);
        }
        for (std::size_t n = 0; n < queue.central; ++n) {
          const DoubleDouble step = {central.step[n], central.stepLo[n]};
          point(first + queue.centralAt[n], queue.centralMirror[n] ? Negate(step) : step);
        }
        queue.central = 0;
      }
      if (queue.outer == 0) {
        continue;
      }
      steps.FillLanes<L>(queue.outer);
      for (std::size_t n = 0; n < queue.outer; n += L::kCount) {
        Store(queue.outerHi + n, Guess(steps, n));
      }
      for (std::size_t n = 0; n < queue.outer; ++n) {
        queue.piece[n] = &kPaddedPieces[static_cast<std::size_t>(PieceIndex(queue.outerHi[n]))];
      }
      OuterTails(queue);
      for (std::size_t n = 0; n < queue.outer; n += L::kCount) {
        OuterStep(queue, steps, n, std::make_index_sequence<L::kCount>());
      }
      for (std::size_t n = 0; n < queue.outer; ++n) {
        const DoubleDouble step = std::fabs(steps.e[n]) > tail_point::kLogOnePlusSeries
                                      ? FastOuterStep({queue.outerHi[n], queue.outerLo[n]},
                                                      steps.upper[n], queue.OuterAt(n))
                                      : DoubleDouble{steps.step[n], steps.stepLo[n]};
        point(first + queue.outerAt[n], queue.mirror[n] ? Negate(step) : step);
      }
      queue.outer = 0;
    }
  }

  // ExactThreshold at each point.
  [[gnu::always_inline]] static void Thresholds(const double* pfa, double* q, std::size_t count) {
    Points(
        pfa, count, [&](std::size_t k, DoubleDouble x) { q[k] = x.hi; },
        [&](std::size_t k) { q[k] = kNaN; });
  }

  [[gnu::always_inline]] static void FastPoints(const double* p, DoubleDouble* x,
                                                std::size_t count) {
    Points(
        p, count, [&](std::size_t k, DoubleDouble point) { x[k] = point; },
        [&](std::size_t k) {
          x[k] = {kNaN, 0.0};
        });
  }

  // ExactRequiredSnrDb at each point, its two fast points from the lanes; pfa holds one value for
  // every point (pfaStep 0) or one per point.
  [[gnu::always_inline]] static void RequiredSnrDbs(const double* pfa, std::size_t pfaStep,
                                                    const double* pd, const double* bw,
                                                    const double* rc, double* snrDb,
                                                    std::size_t count) {
    DoubleDouble fa[kChunk];
    DoubleDouble d[kChunk];
    const DoubleDouble oneFa = pfaStep == 0 && *pfa > 0 && *pfa < 100
                                   ? PointOfTail(*pfa, TailPrecision::kFast)
                                   : DoubleDouble{kNaN, 0.0};
    for (std::size_t first = 0; first < count; first += kChunk) {
      const std::size_t points = std::min(kChunk, count - first);
      const auto nothing = [](DoubleDouble* x) {
        return [x](std::size_t k) { x[k] = {kNaN, 0.0}; };
      };
      const auto point = [](DoubleDouble* x) {
        return [x](std::size_t k, DoubleDouble value) { x[k] = value; };
      };
      if (pfaStep == 0) {
        std::fill(fa, fa + points, oneFa);
      } else {
        Points(pfa + first, points, point(fa), nothing(fa));
      }
      Points(pd + first, points, point(d), nothing(d));
      for (std::size_t k = 0; k < points; ++k) {
        snrDb[first + k] = ExactRequiredSnrDbFrom(pfa[(first + k) * pfaStep], bw[first + k],
                                                  rc[first + k], pd[first + k], fa[k], d[k]);
      }
    }
  }

 private:
  // The fast exponential's reduction by ln2 / 16, four of the table's sixty-fourths.
  static constexpr double kSixtyFourths = 4;
};

// Eight points a step in every lane set: two AVX2 vectors, or four of SSE2's or NEON's, their
// double-double chains side by side. As measured on x86-64, fewer chains leave the CPU waiting on
// each step's result, and sixteen points spill registers.
#if defined(KALVESTRO_SSE2_LANES)
using Sse2Pairs = PairedLanes<PairedLanes<Sse2Lanes>>;
#endif
#if defined(KALVESTRO_AVX2_LANES)
using Avx2Pairs = PairedLanes<Avx2Lanes>;
#endif
#if defined(KALVESTRO_NEON_LANES)
using NeonPairs = PairedLanes<PairedLanes<NeonLanes>>;
#endif
#if defined(KALVESTRO_AVX512_LANES)
using Avx512Pairs = PairedLanes<Avx512Lanes>;
#endif

#endif

// What a call works out, and its arrays.
enum class Work { kTails, kThresholds, kDetection, kRequired, kPoints, kOuterTails };

struct Task {
  const double* q = nullptr;  // or p(FA)
  std::size_t qStep = 1;
  const double* d = nullptr;  // or p(D)
  const double* bw = nullptr;
  const double* rc = nullptr;
  double* out = nullptr;
  const DoubleDouble* x = nullptr;
  DoubleDouble* points = nullptr;
  OuterTail* tails = nullptr;
  std::size_t count = 0;
};

// The points one at a time: the reference every lane set gives the bits of.
template <Work kWork>
void OneByOne(const Task& task) {
  for (std::size_t k = 0; k < task.count; ++k) {
    if constexpr (kWork == Work::kTails) {
      task.out[k] = ExactTailPercent(task.q[k]);
    } else if constexpr (kWork == Work::kThresholds) {
      task.out[k] = ExactThreshold(task.q[k]);
    } else if constexpr (kWork == Work::kDetection) {
      task.out[k] = ExactDetectionPercent(task.q[k * task.qStep], task.d[k]);
    } else if constexpr (kWork == Work::kRequired) {
      task.out[k] = ExactRequiredSnrDb(task.q[k * task.qStep], task.bw[k], task.rc[k], task.d[k]);
    } else if constexpr (kWork == Work::kPoints) {
      task.points[k] = task.q[k] > 0 && task.q[k] < 100
                           ? PointOfTail(task.q[k], TailPrecision::kFast)
                           : DoubleDouble{kNaN, 0.0};
    } else {
      task.tails[k] = OuterTailPercent(task.x[k], TailPrecision::kFast);
    }
  }
}

#if defined(KALVESTRO_LANES)

template <Work kWork, typename L>
[[gnu::always_inline]] inline void InLanes(const Task& task) {
  if constexpr (kWork == Work::kTails) {
    TailLanes<L>::Tails(task.q, task.out, task.count);
  } else if constexpr (kWork == Work::kThresholds) {
    TailLanes<L>::Thresholds(task.q, task.out, task.count);
  } else if constexpr (kWork == Work::kDetection) {
    TailLanes<L>::Detection(task.q, task.qStep, task.d, task.out, task.count);
  } else if constexpr (kWork == Work::kRequired) {
    TailLanes<L>::RequiredSnrDbs(task.q, task.qStep, task.d, task.bw, task.rc, task.out,
                                 task.count);
  } else if constexpr (kWork == Work::kPoints) {
    TailLanes<L>::FastPoints(task.q, task.points, task.count);
  } else {
    TailLanes<L>::FastOuterTails(task.x, task.tails, task.count);
  }
}

#endif

#if defined(KALVESTRO_SSE2_LANES)
template <Work kWork>
void InSse2(const Task& task) {
  InLanes<kWork, Sse2Pairs>(task);
}
#endif

#if defined(KALVESTRO_NEON_LANES)
template <Work kWork>
void InNeon(const Task& task) {
  InLanes<kWork, NeonPairs>(task);
}
#endif

#if defined(KALVESTRO_AVX2_LANES)
// Flattened: the kernel and the lanes' AVX2 functions are compiled into this one AVX2 function.
template <Work kWork>
[[gnu::target("avx2"), gnu::flatten]] void InAvx2(const Task& task) {
  InLanes<kWork, Avx2Pairs>(task);
}
#endif

#if defined(KALVESTRO_AVX512_LANES)
template <Work kWork>
[[gnu::target("avx512f,avx512dq"), gnu::flatten]] void InAvx512(const Task& task) {
  InLanes<kWork, Avx512Pairs>(task);
}
#endif

template <Work kWork>
void Run(const Task& task, LaneSet lanes) {
  switch (lanes) {
#if defined(KALVESTRO_AVX512_LANES)
    case LaneSet::kAvx512:
      return InAvx512<kWork>(task);
#endif
#if defined(KALVESTRO_AVX2_LANES)
    case LaneSet::kAvx2:
      return InAvx2<kWork>(task);
#endif
#if defined(KALVESTRO_SSE2_LANES)
    case LaneSet::kSse2:
      return InSse2<kWork>(task);
#endif
#if defined(KALVESTRO_NEON_LANES)
    case LaneSet::kNeon:
      return InNeon<kWork>(task);
#endif
    default:
      return OneByOne<kWork>(task);
  }
}

}  // namespace

void ExactTailPercents(std::span<const double> q, std::span<double> p, LaneSet lanes) {
  if (q.size() == 1) {
    std::fill(p.begin(), p.end(), ExactTailPercent(q[0]));
    return;
  }
  Run<Work::kTails>({.q = q.data(), .out = p.data(), .count = p.size()}, lanes);
}

void ExactThresholds(std::span<const double> pfa, std::span<double> q, LaneSet lanes) {
  if (pfa.size() == 1) {
    std::fill(q.begin(), q.end(), ExactThreshold(pfa[0]));
    return;
  }
  Run<Work::kThresholds>({.q = pfa.data(), .out = q.data(), .count = q.size()}, lanes);
}

void ExactDetectionPercents(std::span<const double> q, std::span<const double> d,
                            std::span<double> p, LaneSet lanes) {
  Run<Work::kDetection>({.q = q.data(),
                         .qStep = q.size() == 1 ? 0u : 1u,
                         .d = d.data(),
                         .out = p.data(),
                         .count = d.size()},
                        lanes);
}

void ExactRequiredSnrDbs(std::span<const double> pfa, std::span<const double> pd,
                         std::span<const double> bw, std::span<const double> rc,
                         std::span<double> snrDb, LaneSet lanes) {
  Run<Work::kRequired>({.q = pfa.data(),
                        .qStep = pfa.size() == 1 ? 0u : 1u,
                        .d = pd.data(),
                        .bw = bw.data(),
                        .rc = rc.data(),
                        .out = snrDb.data(),
                        .count = pd.size()},
                       lanes);
}

void FastPointsOfTail(std::span<const double> p, std::span<DoubleDouble> x, LaneSet lanes) {
  Run<Work::kPoints>({.q = p.data(), .points = x.data(), .count = p.size()}, lanes);
}

void FastOuterTails(std::span<const DoubleDouble> x, std::span<OuterTail> tails, LaneSet lanes) {
  Run<Work::kOuterTails>({.x = x.data(), .tails = tails.data(), .count = x.size()}, lanes);
}

}  // namespace kalvestro
