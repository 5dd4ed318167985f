#include "text/shortest_digits.h"

#include "arith/bit_cast.h"
#include "text/shortest_digits_table.h"
#include "text/wide_integer.h"

// Schubfach (R. Giulietti, "The Schubfach way to render doubles"): the decimals that read back as
// a double v = c 2^q fill its rounding interval [u, w]. With 10^k the largest power of ten not
// above the interval's width, the interval holds at most one multiple of 10^(k+1), which is then
// the shortest, and at least one of the two multiples of 10^k around v. v, u and w are scaled by
// 10^-k, times 4 to keep two fractional bits, through a 126-bit g above 10^-k and rounded to odd:
// exact enough to decide every comparison below.

namespace kalvestro {
namespace {

using shortest_digits::kLog10Of2;
using shortest_digits::kLog10OfThreeQuarters;
using shortest_digits::kLog10Shift;
using shortest_digits::kLog2Of10;
using shortest_digits::kLog2Shift;
using shortest_digits::kLowestDecade;
using shortest_digits::kScaledPowers;
using shortest_digits::ScaledPower;

constexpr int kFractionBits = 52;
constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << kFractionBits;
constexpr std::uint64_t kFractionMask = kHiddenBit - 1;
constexpr std::uint64_t kMagnitudeMask = ~(std::uint64_t{1} << 63);
// v = c 2^q with the 53-bit integer c; the subnormals' q, and the normals' from the biased
// exponent.
constexpr int kLowestBinary = -1074;
constexpr int kExponentBias = 1075;
constexpr std::uint64_t kLow63 = (std::uint64_t{1} << 63) - 1;

int FloorLog10Pow2(int e) {
  return static_cast<int>((std::int64_t{e} * kLog10Of2) >> kLog10Shift);
}

int FloorLog10ThreeQuartersPow2(int e) {
  return static_cast<int>((std::int64_t{e} * kLog10Of2 + kLog10OfThreeQuarters) >> kLog10Shift);
}

int FloorLog2Pow10(int e) {
  return static_cast<int>((std::int64_t{e} * kLog2Of10) >> kLog2Shift);
}

// floor(g x / 2^127), its last bit set where that is inexact.
std::uint64_t RoundToOdd(const ScaledPower& g, std::uint64_t x) {
  const std::uint64_t low = MultiplyFull(g.lo, x).high;
  const FullProduct high = MultiplyFull(g.hi, x);
  const std::uint64_t middle = (high.low >> 1) + low;
  const std::uint64_t floor = high.high + (middle >> 63);
  return floor | (((middle & kLow63) + kLow63) >> 63);
}

DecimalDigits WithoutTrailingZeros(std::uint64_t significand, int exponent) {
  while (significand % 10 == 0) {
    significand /= 10;
    ++exponent;
  }
  return {significand, exponent};
}

DecimalDigits Nearest(int q, std::uint64_t c) {
  // Where c is even, reading rounds the interval's ends to v: they belong to it.
  const std::uint64_t open = c & 1;
  const std::uint64_t cb = c << 2;
  const std::uint64_t cbr = cb + 2;
  std::uint64_t cbl = cb - 2;
  int k = FloorLog10Pow2(q);
  // Above a power of two the next double down is half as far.
  if (c == kHiddenBit && q != kLowestBinary) {
    cbl = cb - 1;
    k = FloorLog10ThreeQuartersPow2(q);
  }
  const int shift = q + FloorLog2Pow10(-k) + 2;
  const ScaledPower& g = kScaledPowers[static_cast<std::size_t>(k - kLowestDecade)];
  const std::uint64_t vb = RoundToOdd(g, cb << shift);
  const std::uint64_t vbl = RoundToOdd(g, cbl << shift);
  const std::uint64_t vbr = RoundToOdd(g, cbr << shift);

  const std::uint64_t s = vb >> 2;
  const std::uint64_t shorter = s / 10 * 10;
  const std::uint64_t shorterUp = shorter + 10;
  const bool shorterIn = vbl + open <= shorter << 2;
  const bool shorterUpIn = (shorterUp << 2) + open <= vbr;
  if (shorterIn != shorterUpIn) {
    return WithoutTrailingZeros(shorterIn ? shorter : shorterUp, k);
  }
  const std::uint64_t t = s + 1;
  const bool sIn = vbl + open <= s << 2;
  const bool tIn = (t << 2) + open <= vbr;
  if (sIn != tIn) {
    return {sIn ? s : t, k};
  }
  // Both read back: the nearer, of two as near the even one.
  const std::uint64_t middle = (s + t) << 1;
  const bool down = vb < middle || (vb == middle && (s & 1) == 0);
  return {down ? s : t, k};
}

}  // namespace

DecimalDigits ShortestDigits(double value) {
  const std::uint64_t bits = BitCast<std::uint64_t>(value) & kMagnitudeMask;
  const std::uint64_t fraction = bits & kFractionMask;
  const int biased = static_cast<int>(bits >> kFractionBits);
  if (biased == 0) {
    return Nearest(kLowestBinary, fraction);
  }
  const int q = biased - kExponentBias;
  const std::uint64_t c = kHiddenBit | fraction;
  // An integer below 2^53 is its own shortest decimal: its neighbours are closer than 1.
  if (q < 0 && q > -kFractionBits - 1) {
    const std::uint64_t integer = c >> -q;
    if (integer << -q == c) {
      return WithoutTrailingZeros(integer, 0);
    }
  }
  return Nearest(q, c);
}

}  // namespace kalvestro
