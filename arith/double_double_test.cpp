/*
 * Measures double-double arithmetic and its exponentials against multiple-precision MPFR values.
 * Operands come from generators with fixed seeds, so a failure repeats on the next run. They go
 * through the operation under test and through its MPFR counterpart, and RelativeErrorInUlpSquared
 * turns the difference into units of 2^-106, to be held against a bound. Error-free
 * transformations and table entries are compared for equality instead. The worst errors are
 * printed, so the room left under a bound can be read off after a change.
 */
#include "arith/double_double.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "arith/mpfr_reference.h"

namespace kalvestro {
namespace {

using testing::Mpfr;
using testing::RelativeErrorInUlpSquared;

constexpr int kSamples = 200000;

// A double with a random 53-bit significand and a random exponent in [lowest, highest].
double RandomDouble(std::mt19937_64& random, int lowest, int highest) {
  // Both ends are inclusive, so lowest == highest is a valid way to fix the exponent.
  std::uniform_int_distribution<int> exponent(lowest, highest);
  std::uniform_int_distribution<int> sign(0, 1);
  // The shift leaves an integer below 2^53, which a double holds exactly. Adding 1 can round: the
  // largest draw gives 2 - 2^-53, a tie that goes to 2, so a magnitude of 2^(highest + 1) is
  // possible.
  const double significand = 1.0 + std::ldexp(static_cast<double>(random() >> 11), -53);
  return (sign(random) ? -1 : 1) * std::ldexp(significand, exponent(random));
}

// A normalized double-double near 2^[lowest, highest].
DoubleDouble RandomDoubleDouble(std::mt19937_64& random, int lowest, int highest) {
  const double hi = RandomDouble(random, lowest, highest);
  const int e = std::ilogb(hi);
  // lo is a quarter to a half of hi's last place: for hi = 1.5, e is 0 and |lo| lies in [2^-54,
  // 2^-53].
  const double lo = std::ldexp(RandomDouble(random, -1, -1), e - 53);
  // Still needed: below a power of two the doubles lie twice as close, so a negative lo can move
  // hi to its neighbour.
  return FastTwoSum(hi, lo);
}

// Exact sums and products of doubles need at most about 2,100 bits.
class ExactMpfr {
 public:
  // The object owns the memory behind value_ until its destructor runs. Use it in place, since a
  // copy would clear the same memory twice.
  ExactMpfr() { mpfr_init2(value_, 2200); }
  ~ExactMpfr() { mpfr_clear(value_); }
  mpfr_ptr get() { return value_; }

 private:
  mpfr_t value_;
};

// hi + lo == a + b (or a * b), exactly.
bool IsExact(DoubleDouble pair, double a, double b, bool product) {
  // At this precision none of the steps below rounds, so MPFR_RNDN has no effect and equality is
  // exact. A NaN on either side compares unequal.
  ExactMpfr exact, got;
  mpfr_set_d(exact.get(), a, MPFR_RNDN);
  if (product) {
    mpfr_mul_d(exact.get(), exact.get(), b, MPFR_RNDN);
  } else {
    mpfr_add_d(exact.get(), exact.get(), b, MPFR_RNDN);
  }
  mpfr_set_d(got.get(), pair.hi, MPFR_RNDN);
  mpfr_add_d(got.get(), got.get(), pair.lo, MPFR_RNDN);
  return mpfr_equal_p(exact.get(), got.get());
}

TEST(DoubleDoubleTest, TheErrorFreeTransformationsAreExact) {
  std::mt19937_64 random(1);
  for (int i = 0; i < kSamples; ++i) {
    // The exponents keep the product's error term representable: a * b is a multiple of 2^-964 at
    // the smallest, above the last subnormal bit 2^-1074, and stays below the overflow limit. Much
    // wider ranges would make TwoProduct inexact.
    const double a = RandomDouble(random, -400, 400);
    const double b = RandomDouble(random, -460, 460);
    const DoubleDouble sum = TwoSum(a, b);
    ASSERT_TRUE(IsExact(sum, a, b, false)) << a << " + " << b;
    ASSERT_EQ(sum.hi, a + b);
    // FastTwoSum needs the operand of larger magnitude first; TwoSum takes either order, and both
    // must give the same pair.
    const DoubleDouble fast = std::fabs(a) >= std::fabs(b) ? FastTwoSum(a, b) : FastTwoSum(b, a);
    ASSERT_EQ(fast.hi, sum.hi);
    ASSERT_EQ(fast.lo, sum.lo);
    const DoubleDouble product = TwoProduct(a, b);
    ASSERT_TRUE(IsExact(product, a, b, true)) << a << " * " << b;
    ASSERT_EQ(product.hi, a * b);
    const DoubleDouble halves = Split(a);
    ASSERT_EQ(halves.hi + halves.lo, a);
  }
}

// The measured worst case of each operation over random operands, against its proved bound.
struct OperationCase {
  // One row of the table. Both functions take two operands even where the operation uses one, so a
  // single loop can drive them all; reference writes its result to its first argument.
  const char* name;
  double boundInUlpSquared;
  DoubleDouble (*compute)(DoubleDouble, DoubleDouble);
  void (*reference)(Mpfr&, const Mpfr&, const Mpfr&);
};

const OperationCase kOperations[] = {
    {"Add", 3.0 + 1e-10, [](DoubleDouble x, DoubleDouble y) { return Add(x, y); },
     [](Mpfr& r, const Mpfr& x, const Mpfr& y) { mpfr_add(r.get(), x.get(), y.get(), MPFR_RNDN); }},
    {"Add double", 2.0, [](DoubleDouble x, DoubleDouble y) { return Add(x, y.hi); },
     [](Mpfr& r, const Mpfr& x, const Mpfr& y) {
       // compute sees y.hi alone, so the reference must drop y.lo too. Rounding y to a double
       // gives back y.hi because the pair is normalized.
       mpfr_add_d(r.get(), x.get(), mpfr_get_d(y.get(), MPFR_RNDN), MPFR_RNDN);
     }},
    {"Multiply", 7.0, [](DoubleDouble x, DoubleDouble y) { return Multiply(x, y); },
     [](Mpfr& r, const Mpfr& x, const Mpfr& y) { mpfr_mul(r.get(), x.get(), y.get(), MPFR_RNDN); }},
    {"Multiply double", 1.5 + 1e-10,
     [](DoubleDouble x, DoubleDouble y) { return Multiply(x, y.hi); },
     [](Mpfr& r, const Mpfr& x, const Mpfr& y) {
       mpfr_mul_d(r.get(), x.get(), mpfr_get_d(y.get(), MPFR_RNDN), MPFR_RNDN);
     }},
    {"Divide", 8.0, [](DoubleDouble x, DoubleDouble y) { return Divide(x, y); },
     [](Mpfr& r, const Mpfr& x, const Mpfr& y) { mpfr_div(r.get(), x.get(), y.get(), MPFR_RNDN); }},
    {"Sqrt", 4.0, [](DoubleDouble x, DoubleDouble) { return Sqrt(x.hi < 0 ? Negate(x) : x); },
     [](Mpfr& r, const Mpfr& x, const Mpfr&) {
       // Mirrors the Negate in compute, so negative operands serve as samples too; y is ignored.
       mpfr_abs(r.get(), x.get(), MPFR_RNDN);
       mpfr_sqrt(r.get(), r.get(), MPFR_RNDN);
     }},
};

TEST(DoubleDoubleTest, EachOperationStaysWithinItsBound) {
  for (const OperationCase& operation : kOperations) {
    // Seeded anew for each operation, so all of them meet the same operands and a new row leaves
    // the others' samples unchanged.
    std::mt19937_64 random(2);
    double worst = 0;
    for (int i = 0; i < kSamples; ++i) {
      const DoubleDouble x = RandomDoubleDouble(random, -300, 300);
      // Near cancellations are the hard cases of sums: half of the pairs nearly cancel.
      DoubleDouble y = RandomDoubleDouble(random, -300, 300);
      if (i % 2 == 0) {
        // Makes x + y about x * d with |d| near 2^(-1 - i % 100). As i is even here, the exponent
        // runs from -1 to -99: at i = 98 nearly all of the 106 leading bits cancel.
        y = Add(Negate(x), Multiply(x, std::ldexp(RandomDouble(random, 0, 0), -1 - i % 100)));
      }
      Mpfr exact;
      operation.reference(exact, Mpfr(x), Mpfr(y));
      const double error = RelativeErrorInUlpSquared(operation.compute(x, y), exact);
      worst = std::max(worst, error);
      // A NaN error fails here as well, because it compares false with the bound.
      ASSERT_LE(error, operation.boundInUlpSquared)
          << operation.name << " of " << x.hi << " + " << x.lo << " and " << y.hi << " + " << y.lo;
    }
    std::cout << operation.name << ": worst " << worst << " u^2\n";
  }
}

TEST(DoubleDoubleTest, TheReductionTableHoldsThePowersOfTwoRoundedToDoubleDoubles) {
  for (int j = 0; j < 64; ++j) {
    Mpfr exact;
    // j / 64 is exact in binary, so the reference's first rounding is that of mpfr_exp2.
    mpfr_set_si(exact.get(), j, MPFR_RNDN);
    mpfr_div_si(exact.get(), exact.get(), 64, MPFR_RNDN);
    mpfr_exp2(exact.get(), exact.get(), MPFR_RNDN);
    const DoubleDouble expected = exact.NearestDoubleDouble();
    // With no remainder the exponential factor is 1, so the result is the table entry for 2^(j/64)
    // itself.
    const ScaledDoubleDouble got = ExpReduced(j, {0.0, 0.0});
    EXPECT_EQ(got.exponent, 0);
    EXPECT_EQ(got.mantissa.hi, expected.hi) << j;
    EXPECT_EQ(got.mantissa.lo, expected.lo) << j;
    // The exponent must be floor(k / 64), not a truncated quotient: j = 5 gives k = -187, where
    // truncation would yield -2 instead of -3.
    EXPECT_EQ(ExpReduced(j - 64 * 3, {0.0, 0.0}).exponent, -3);
  }
}

double ExpErrorInUlpSquared(DoubleDouble x) {
  const ScaledDoubleDouble e = ExpScaled(x);
  Mpfr exact(x), got(e.mantissa);
  mpfr_exp(exact.get(), exact.get(), MPFR_RNDN);
  // The exponent is applied in MPFR, where it is exact. As a double, e^1400, about 2^2020, would
  // overflow.
  mpfr_mul_2si(got.get(), got.get(), e.exponent, MPFR_RNDN);
  return RelativeErrorInUlpSquared(got, exact);
}

TEST(DoubleDoubleTest, ExpStaysWithinItsBoundOverTheWholeRange) {
  const double bound = std::ldexp(kExpRelativeErrorBound, 106);
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> wide(-1400, 1400), narrow(-1, 1);
  double worst = 0;
  std::vector<DoubleDouble> points;
  for (int i = 0; i < kSamples; ++i) {
    // A third of the samples spans beyond the doubles' range on both sides, a third stays within
    // 30 of zero, and a third shrinks towards zero through powers down to 2^-79.
    const double hi = i % 3 == 0   ? wide(random)
                      : i % 3 == 1 ? narrow(random) * 30
                                   : std::ldexp(narrow(random), -(i % 80));
    // ilogb(0) is a special value rather than an exponent, so a zero hi gets a zero lo.
    const double lo = hi == 0 ? 0 : std::ldexp(narrow(random), std::ilogb(hi) - 53);
    points.push_back(FastTwoSum(hi, lo));
  }
  // The edges of the reduction: arguments next to multiples of ln2 / 64, where r is tiniest or
  // largest, and the overflow and underflow edges of the doubles.
  for (int k = -64 * 1100; k <= 64 * 1100; k += 97) {
    Mpfr exact;
    mpfr_const_log2(exact.get(), MPFR_RNDN);
    mpfr_mul_si(exact.get(), exact.get(), k, MPFR_RNDN);
    mpfr_div_si(exact.get(), exact.get(), 64, MPFR_RNDN);
    const DoubleDouble x = exact.NearestDoubleDouble();
    points.push_back(x);
    points.push_back(Add(x, std::ldexp(1.0, -8) * 0.69));
    points.push_back({std::nextafter(x.hi, 0.0), 0.0});
  }
  for (double x :
       {709.782712893384, -745.1332191019411, -708.3964185322641, 0.0, 1e-300, -1e-300}) {
    points.push_back({x, 0.0});
  }
  for (const DoubleDouble& x : points) {
    const double error = ExpErrorInUlpSquared(x);
    worst = std::max(worst, error);
    ASSERT_LE(error, bound) << x.hi << " + " << x.lo;
  }
  std::cout << "ExpScaled: worst " << worst << " u^2 (bound " << bound << " u^2)\n";
}

// ExpReducedFast's argument: k sixteenths of ln2 plus r, |r| <= kFastReducedBound.
constexpr double kFastReducedBound = 0.0217;

// k * ln2 / 16 is formed in MPFR and r is taken as given, so the result measures ExpReducedFast
// alone, without the error of a caller's reduction.
double ExpFastErrorInUlpSquared(int k, DoubleDouble r) {
  const ScaledDoubleDouble e = ExpReducedFast(k, r);
  Mpfr exact, got(e.mantissa);
  mpfr_const_log2(exact.get(), MPFR_RNDN);
  mpfr_mul_si(exact.get(), exact.get(), k, MPFR_RNDN);
  mpfr_div_si(exact.get(), exact.get(), 16, MPFR_RNDN);
  mpfr_add(exact.get(), exact.get(), Mpfr(r).get(), MPFR_RNDN);
  mpfr_exp(exact.get(), exact.get(), MPFR_RNDN);
  mpfr_mul_2si(got.get(), got.get(), e.exponent, MPFR_RNDN);
  return RelativeErrorInUlpSquared(got, exact);
}

TEST(DoubleDoubleTest, TheFastExpIsTheTablesPowersOfTwoAtNoRemainder) {
  for (int j = 0; j < 16; ++j) {
    Mpfr exact;
    mpfr_set_si(exact.get(), j, MPFR_RNDN);
    mpfr_div_si(exact.get(), exact.get(), 16, MPFR_RNDN);
    mpfr_exp2(exact.get(), exact.get(), MPFR_RNDN);
    const DoubleDouble expected = exact.NearestDoubleDouble();
    const ScaledDoubleDouble got = ExpReducedFast(j, {0.0, 0.0});
    EXPECT_EQ(got.exponent, 0);
    EXPECT_EQ(got.mantissa.hi, expected.hi) << j;
    EXPECT_EQ(got.mantissa.lo, expected.lo) << j;
    // Floor again: j = 15 gives k = -1105, and -1105 / 16 = -69.06 must become -70.
    EXPECT_EQ(ExpReducedFast(j - 16 * 70, {0.0, 0.0}).exponent, -70);
  }
}

TEST(DoubleDoubleTest, TheFastExpStaysWithinItsBound) {
  const double bound = std::ldexp(kExpFastRelativeErrorBound, 106);
  std::mt19937_64 random(5);
  // Covers results from 2^-1200 to 2^20, well below the smallest double, which the separate
  // exponent makes possible.
  std::uniform_int_distribution<int> sixteenths(-16 * 1200, 16 * 20);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::vector<DoubleDouble> remainders;
  for (int i = 0; i < kSamples; ++i) {
    // Even samples fill the range evenly; odd ones shrink from 2^-7 to 2^-65 to try tiny
    // remainders.
    const double hi =
        i % 2 == 0 ? unit(random) * kFastReducedBound : std::ldexp(unit(random), -(i % 60) - 6);
    remainders.push_back(FastTwoSum(hi, std::ldexp(unit(random), std::ilogb(hi) - 53)));
  }
  // The ends of the range, where the left-out powers weigh most.
  for (double end : {kFastReducedBound, -kFastReducedBound}) {
    remainders.push_back({end, 0.0});
    // Just inside the end with a nonzero lo: it is about a third of hi's last place, so the pair
    // stays normalized and does not pass the bound.
    remainders.push_back({std::nextafter(end, 0.0), std::ldexp(end, -54)});
  }
  remainders.push_back({0.0, 0.0});
  double worst = 0;
  for (const DoubleDouble& r : remainders) {
    const int k = sixteenths(random);
    const double error = ExpFastErrorInUlpSquared(k, r);
    worst = std::max(worst, error);
    ASSERT_LE(error, bound) << k << ", " << r.hi << " + " << r.lo;
  }
  std::cout << "ExpReducedFast: worst 2^" << std::log2(std::ldexp(worst, -106)) << " (bound 2^"
            << std::log2(kExpFastRelativeErrorBound) << ")\n";
}

TEST(DoubleDoubleTest, ExpAsADoubleDoubleOverflowsAndUnderflowsAsTheDoublesDo) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(Exp({0.0, 0.0}).hi, 1.0);
  EXPECT_EQ(Exp({0.0, 0.0}).lo, 0.0);
  EXPECT_EQ(Exp({710.0, 0.0}).hi, inf);
  // An infinite result must carry a zero lo, so that adding the parts cannot give NaN.
  EXPECT_EQ(Exp({710.0, 0.0}).lo, 0.0);
  EXPECT_EQ(Exp({-746.0, 0.0}).hi, 0.0);
  EXPECT_EQ(Exp({inf, 0.0}).hi, inf);
  EXPECT_EQ(Exp({-inf, 0.0}).hi, 0.0);
  EXPECT_TRUE(std::isnan(Exp({std::nan(""), 0.0}).hi));
  // This far out the scaled form does not rely on its exponent: the mantissa itself becomes
  // infinite or zero.
  EXPECT_EQ(ExpScaled({1e6, 0.0}).mantissa.hi, inf);
  EXPECT_EQ(ExpScaled({-1e6, 0.0}).mantissa.hi, 0.0);
  // e^709.78 is the largest power of e below the largest double, and stays finite.
  EXPECT_TRUE(std::isfinite(Exp({709.78, 0.0}).hi));
  // A result of the normal range keeps its bound as a double-double.
  Mpfr exact(-660.5);
  mpfr_exp(exact.get(), exact.get(), MPFR_RNDN);
  EXPECT_LE(RelativeErrorInUlpSquared(Exp({-660.5, 0.0}), exact),
            std::ldexp(kExpRelativeErrorBound, 106));
}

}  // namespace
}  // namespace kalvestro
