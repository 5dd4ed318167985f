/*
 * Holds the calculator's powers to the bits that MPFR gives, over fixed hard points, a dense
 * sweep, random points and the edges of the range. The sweep feeds each power of ten into the
 * fourth power, as DetectionIndex does, and drives a RectangleSum to get the arguments for the
 * other base. One test goes below the public functions to the quick, accurate and exact tries, and
 * measures the first two against their error bounds. Powers are compared with exact equality,
 * because a single differing bit already breaks the promise of correct rounding.
 */
#include "arith/correctly_rounded_power.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <limits>
#include <random>
#include <vector>

#include "arith/detection_index.h"
#include "arith/fixed_base_power.h"
#include "arith/mpfr_reference.h"
#include "arith/quick_exp.h"
#include "arith/rectangle_sum.h"

namespace kalvestro {
namespace {

using testing::CorrectlyRoundedPow;
using testing::Mpfr;
using testing::RelativeErrorInUlpSquared;

constexpr double kInf = std::numeric_limits<double>::infinity();

// An argument and its correctly rounded power. Which function the pair belongs to depends on the
// table it stands in. The values are hexadecimal, so no decimal conversion can round them.
struct PowerCase {
  double x;
  double power;
};

// Points where glibc 2.36's pow is not correctly rounded, with its FMA code, without it, or with
// both, found over the sweep of Si/Ni from -40 to 0 dB by steps of 0.0001 and over the abscissae of
// the rectangle sum; the correctly rounded values from MPFR, confirmed with mpmath at 60 digits.
const PowerCase kTenHardCases[] = {
    {-0x1.bad6777079e5ap+0, 0x1.313346155314p-6},  {-0x1.4330e7ff583a5p+0, 0x1.bfa2cca9a151ap-5},
    {-0x1.dcac083126e9ap-4, 0x1.87a5ab0e8578cp-1}, {-0x1.610efdc9c4da9p+0, 0x1.562e2516dcd6dp-5},
    {-0x1.ec91d14e3bcd3p-2, 0x1.52476862ec22fp-2}, {-0x1.d25c3dee78183p+0, 0x1.ee00de98ce68bp-7},
    {-0x1.f44e50c5eb313p-1, 0x1.afb7c143f767cp-4}, {-0x1.db34d6a161e5p+0, 0x1.c8387c3e9bcp-7},
    {-0x1.c8fd9fd36f7cdp-5, 0x1.c2484a9a6bc4cp-1}, {-0x1.96848beb5b2d5p-1, 0x1.491de1aab8b5cp-3},
    {-0x1.05afe1da7b0b3p+0, 0x1.852ccd9d7df66p-4}, {-0x1.d113e81450efep+0, 0x1.f3bc359b95c27p-7},
    {-0x1.79ba0a5269596p+0, 0x1.121752bc5bbc9p-5}, {-0x1.31096bb98c7e2p+0, 0x1.07848e37aedadp-4},
    {-0x1.5d797cc39ffd6p+0, 0x1.6163fbb62bf35p-5}, {-0x1.4639d5e4a3832p+0, 0x1.b394ff32f30a7p-5},
};
// Here x is the base, an amplitude between 0 and 1, whereas in the other two tables it is the
// exponent.
const PowerCase kFourthPowerHardCases[] = {
    {0x1.9c154e2fcef62p-7, 0x1.adb1ce7ee13ffp-26}, {0x1.3cc6387efe3acp-6, 0x1.2c16bf2958f2bp-23},
    {0x1.c3b5d23a09e9dp-7, 0x1.3631047566779p-25}, {0x1.4eff0b05a9518p-1, 0x1.7753be793a4b4p-3},
    {0x1.da5cb013a8f7cp-4, 0x1.79402599c453dp-13}, {0x1.ae49e7d94716fp-7, 0x1.fecf7fc237457p-26},
    {0x1.feda121bfd347p-1, 0x1.fb6c3b5becb44p-1},  {0x1.e4849d0b4301ap-7, 0x1.9a9c3db69a5bp-25},
    {0x1.b424e0c2b6d72p-2, 0x1.0d98050a8560cp-5},  {0x1.055e99adb18fp-1, 0x1.1629d2fb4e6aap-4},
    {0x1.8840755bed4e4p-7, 0x1.60c2aaf7f81cep-26}, {0x1.555392708ec41p-4, 0x1.9482b64c13d65p-15},
    {0x1.fd66b3d57b7b9p-4, 0x1.f5af00c4b12b3p-13}, {0x1.187ddd98d8d0bp-2, 0x1.70f18cf55e559p-8},
    {0x1.3db3b5d0ddec6p-6, 0x1.2f9ea0effd907p-23}, {0x1.2d9dcbcf78ae6p-6, 0x1.ed49870be088fp-24},
};
// The exponents are negative because the rectangle sum raises its base to minus the square of the
// abscissa.
const PowerCase kNineDecimalEHardCases[] = {
    {-0x1.990f07f2e9a9ep+4, 0x1.1565e5e6455a1p-37}, {-0x1.5641ab1b214a1p-9, 0x1.feaa30a04e3f3p-1},
    {-0x1.d3c9d4b552556p+3, 0x1.e113c6a0d1535p-22}, {-0x1.6b5837595e5edp+2, 0x1.c0a65dc6ef4fcp-9},
    {-0x1.df5d60585a1d5p-4, 0x1.c773ee7720ac7p-1},  {-0x1.bf6346fc9749ep+3, 0x1.c70be1f7c4bc3p-21},
    {-0x1.d3b3805551cfcp+2, 0x1.5f6a08062d244p-11}, {-0x1.1885d46ad0b09p-3, 0x1.be75da18cb904p-1},
    {-0x1.c1f2edfe77714p+2, 0x1.cfbfd479a2c5p-11},  {-0x1.88b090c4342dcp+4, 0x1.81d1bdfd41a34p-36},
    {-0x1.1b69121251121p-3, 0x1.bdd4cff3a398cp-1},  {-0x1.303227449253dp-3, 0x1.b95451862650dp-1},
    {-0x1.19c659d68ad43p+1, 0x1.c53af7ae7c201p-4},  {-0x1.6089c5e7002c8p+2, 0x1.099681256ae29p-8},
    {-0x1.9d63e5b857282p+4, 0x1.a737259616cbdp-38}, {-0x1.397cff5a1312ap+2, 0x1.e8df39e50bf3fp-8},
};

TEST(CorrectlyRoundedPowerTest, PointsWhereTheCLibraryMissesAreCorrectlyRounded) {
  for (const PowerCase& c : kTenHardCases) {
    // An expectation rather than an assertion, so that one run lists each point that misses.
    EXPECT_EQ(PowerOfTen(c.x), c.power) << std::hexfloat << c.x;
  }
  for (const PowerCase& c : kFourthPowerHardCases) {
    EXPECT_EQ(FourthPowerOf(c.x), c.power) << std::hexfloat << c.x;
  }
  for (const PowerCase& c : kNineDecimalEHardCases) {
    EXPECT_EQ(PowerOfNineDecimalE(c.x), c.power) << std::hexfloat << c.x;
  }
}

// The window's numbers use these powers on these points: every Si/Ni of a dense sweep, the fourth
// power of each amplitude, and every term of the rectangle sum up to where it settles.
TEST(CorrectlyRoundedPowerTest, EveryPowerOfADenseSweepAndOfTheRectangleSumIsMpfrs) {
  int checked = 0;
  for (int k = 0; k <= 400000; ++k) {
    // k counts steps of 0.0001 dB up from -40, so k = 400000 ends at 0 dB. Dividing by 20 gives
    // the exponent of the amplitude ratio: k = 200000 is -20 dB, y is -1 and the amplitude 0.1.
    // Forming the value from k each time keeps rounding errors from adding up.
    const double y = (-40 + k * 0.0001) / 20;
    const double amplitude = PowerOfTen(y);
    // Assertions here stop at the first miss, which keeps a broken power from printing hundreds of
    // thousands of failures.
    ASSERT_EQ(amplitude, CorrectlyRoundedPow(10, y)) << std::hexfloat << y;
    ASSERT_EQ(FourthPowerOf(amplitude), CorrectlyRoundedPow(amplitude, 4))
        << std::hexfloat << amplitude;
    ++checked;
  }
  RectangleSum sum;
  while (!sum.Settled()) {
    const double i = sum.Abscissa();
    // The square is checked first, so that a failure of the next assertion points to the power and
    // not to its argument.
    ASSERT_EQ(SquareOf(i), CorrectlyRoundedPow(i, 2)) << std::hexfloat << i;
    ASSERT_EQ(PowerOfNineDecimalE(-SquareOf(i)), CorrectlyRoundedPow(kNineDecimalE, -SquareOf(i)))
        << std::hexfloat << i;
    sum.ExtendTo(i);
    ++checked;
  }
  // The sweep alone counts 400001 points, so this needs at least 50000 terms from the rectangle
  // sum: one that settled too early would show here.
  EXPECT_GT(checked, 450000);
}

// Random points over the whole range of each power, subnormal and overflowing results included.
TEST(CorrectlyRoundedPowerTest, RandomPointsOverTheWholeRangeAreMpfrs) {
  std::mt19937_64 random(7);
  // The exponents run past both ends of the doubles: 10^-330 and e^-760 round to 0, while 10^312
  // and e^715 overflow.
  std::uniform_real_distribution<double> tenExponent(-330, 312), eExponent(-760, 715),
      significand(1, 2);
  std::uniform_int_distribution<int> binaryExponent(-1074, 1023);
  for (int i = 0; i < 100000; ++i) {
    const double y = tenExponent(random);
    ASSERT_EQ(PowerOfTen(y), CorrectlyRoundedPow(10, y)) << std::hexfloat << y;
    const double z = eExponent(random);
    ASSERT_EQ(PowerOfNineDecimalE(z), CorrectlyRoundedPow(kNineDecimalE, z)) << std::hexfloat << z;
    // Dividing the drawn exponent by 4 makes x^4 fill the range of doubles: -1074 / 4 truncates to
    // -268, for a power of at least 2^-1072, and 1023 / 4 to 255, for one from 2^1020 up to
    // 2^1024. The sign alternates because an even power must drop it. For the square below,
    // halving does the same job.
    const double x = std::ldexp(significand(random), binaryExponent(random) / 4) * (i % 2 ? 1 : -1);
    ASSERT_EQ(FourthPowerOf(x), CorrectlyRoundedPow(x, 4)) << std::hexfloat << x;
    const double w = std::ldexp(significand(random), binaryExponent(random) / 2);
    ASSERT_EQ(SquareOf(w), CorrectlyRoundedPow(w, 2)) << std::hexfloat << w;
  }
}

// The edges: results next to the largest double and in the subnormal range, exponents so small
// that the power rounds to 1, integers (exact powers), and the one midpoint, 10^23.
TEST(CorrectlyRoundedPowerTest, EdgesOfTheRangeAndExactCasesAreMpfrs) {
  // 308.2547 is about log10 of the largest double, -307.6527 of the smallest normal one and
  // -323.3062 of the smallest subnormal; near -323.6072 the power is half of that last one, where
  // the result turns to 0. Around 1 the spacing differs by side: 2^-55 * ln 10 is about 1.15 *
  // 2^-54, less than half a step above 1, so 10^(2^-55) rounds to 1, but more than half a step
  // below it, so 10^(-2^-55) does not.
  std::vector<double> tenExponents = {0,
                                      1,
                                      22,
                                      23,
                                      24,
                                      -1,
                                      -22,
                                      -23,
                                      308.25471555991675,
                                      308.2547155599167,
                                      308.25471555991677,
                                      -307.6526555685888,
                                      -323.3062153431158,
                                      -323.60724533877976,
                                      -323.6072453387798,
                                      -323.607245338779,
                                      0x1p-56,
                                      -0x1p-56,
                                      0x1.1p-56,
                                      0x1p-55,
                                      -0x1p-55,
                                      5e-324,
                                      -5e-324};
  for (int n = -340; n <= 320; ++n) {
    tenExponents.push_back(n);
    // Taken as whole decibels, n gives the exponent n / 20 that DetectionIndex forms.
    tenExponents.push_back(n / 20.0);
  }
  // Walks through the subnormal results, from 10^-324, which rounds to 0, to just above the
  // smallest normal double.
  for (double y = -324; y < -307; y += 0.0137) {
    tenExponents.push_back(y);
  }
  for (double y : tenExponents) {
    // Both neighbouring doubles are tried too, so that a cut-off placed one double off would fail
    // on one of them.
    for (double z : {y, std::nextafter(y, -kInf), std::nextafter(y, kInf)}) {
      EXPECT_EQ(PowerOfTen(z), CorrectlyRoundedPow(10, z)) << std::hexfloat << z;
      EXPECT_EQ(PowerOfNineDecimalE(z), CorrectlyRoundedPow(kNineDecimalE, z))
          << std::hexfloat << z;
      // 2.3 is close to ln 10, so this base reaches its own overflow and underflow from the same
      // list.
      EXPECT_EQ(PowerOfNineDecimalE(z * 2.3), CorrectlyRoundedPow(kNineDecimalE, z * 2.3))
          << std::hexfloat << z * 2.3;
    }
  }
  // 5^23 is odd and needs 54 bits, so 10^23 lies exactly halfway between two doubles, and only
  // ties to even settles it.
  EXPECT_EQ(PowerOfTen(23), 1e23);
  // 2^256 to the fourth is 2^1024 and overflows, while the double just below it stays finite. At
  // the small end 2^-269 gives 2^-1076, which rounds to 0. The last two values are 2^-269 times
  // the fourth root and the square root of 2: their powers lie next to 2^-1075, where rounding
  // turns from 0 to the smallest subnormal, and next to 2^-1074, that subnormal itself.
  for (double x : {0x1p-269, 0x1.8p-270, 0x1p-268, 0x1.fffffffffffffp255, 0x1p256, 1e-77, 1e77,
                   0x1.0000000000001p-269, 0x1.6a09e667f3bcdp-269, 0x1.306fe0a31b715p-269}) {
    for (double z : {x, -x, std::nextafter(x, 0.0), std::nextafter(x, kInf)}) {
      EXPECT_EQ(FourthPowerOf(z), CorrectlyRoundedPow(z, 4)) << std::hexfloat << z;
    }
  }
}

TEST(CorrectlyRoundedPowerTest, InfinitiesNaNAndZeroAsPowDefinesThem) {
  EXPECT_EQ(PowerOfTen(kInf), kInf);
  EXPECT_EQ(PowerOfTen(-kInf), 0.0);
  EXPECT_TRUE(std::isnan(PowerOfTen(std::nan(""))));
  EXPECT_EQ(PowerOfTen(0.0), 1.0);
  EXPECT_EQ(PowerOfTen(-0.0), 1.0);
  EXPECT_EQ(PowerOfNineDecimalE(-kInf), 0.0);
  EXPECT_EQ(PowerOfNineDecimalE(1), kNineDecimalE);
  EXPECT_EQ(FourthPowerOf(kInf), kInf);
  EXPECT_EQ(FourthPowerOf(-kInf), kInf);
  EXPECT_TRUE(std::isnan(FourthPowerOf(std::nan(""))));
  EXPECT_EQ(FourthPowerOf(-0.0), 0.0);
  // EXPECT_EQ takes 0.0 and -0.0 as equal, so the sign has to be checked apart.
  EXPECT_FALSE(std::signbit(FourthPowerOf(-0.0)));
  EXPECT_EQ(FourthPowerOf(5e-324), 0.0);
  EXPECT_EQ(FourthPowerOf(1e300), kInf);
  EXPECT_FALSE(std::signbit(SquareOf(-0.0)));
}

// The two faster tries against their bounds, measured with MPFR over the range they serve; the
// exact try against MPFR on points where both fail and elsewhere.
TEST(CorrectlyRoundedPowerTest, EachTryStaysWithinItsBound) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> tenExponent(-307, 308), near(-2, 0.1);
  // Errors are counted in units of 2^-106, the square of 2^-53, so the accurate bound of 2^-102
  // becomes 16.
  const double quickBound = std::ldexp(kQuickExpRelativeErrorBound, 106);
  const double accurateBound = std::ldexp(kExpRelativeErrorBound, 106);
  double worstQuick = 0, worstAccurate = 0;
  for (const power::FixedBase& base : {power::kTen, power::kNineDecimalE}) {
    for (int i = 0; i < 100000; ++i) {
      // Odd i draw from nearly the whole range, even i from exponents near zero. The factor 2.3
      // gives the other base a similar span while its results stay normal doubles: -307 * 2.3 is
      // -706.1, and e^-706.1 is still above the smallest normal one.
      const double y = (i % 2 ? tenExponent(random) : near(random)) * (base.value == 10 ? 1 : 2.3);
      Mpfr exact(base.value);
      mpfr_pow(exact.get(), exact.get(), Mpfr(y).get(), MPFR_RNDN);
      for (bool quick : {true, false}) {
        const ScaledDoubleDouble got =
            quick ? power::QuickPower(base, y) : power::AccuratePower(base, y);
        Mpfr value(got.mantissa);
        // The scale is applied in MPFR and not in doubles, so the low part of the mantissa
        // survives even for results near the ends of the range.
        mpfr_mul_2si(value.get(), value.get(), got.exponent, MPFR_RNDN);
        const double error = RelativeErrorInUlpSquared(value, exact);
        ASSERT_LE(error, quick ? quickBound : accurateBound) << quick << std::hexfloat << " " << y;
        (quick ? worstQuick : worstAccurate) = std::max(quick ? worstQuick : worstAccurate, error);
      }
      // Multiples of 100 are even, so these points all come from the exponents near zero; the list
      // after the loops adds the far ends.
      if (i % 100 == 0) {
        ASSERT_EQ(power::ExactPower(base, y), CorrectlyRoundedPow(base.value, y)) << y;
      }
    }
  }
  std::cout << "quick try: worst 2^" << std::log2(std::ldexp(worstQuick, -106)) << ", accurate: 2^"
            << std::log2(std::ldexp(worstAccurate, -106)) << "\n";
  // Covers subnormal results, one next to the largest double, the exact power 10^22 and an
  // exponent that leaves the result close to 1.
  for (double y : {-323.5, -310.0, 308.25471555991675, 22.0, 0.3, -5e-10}) {
    EXPECT_EQ(power::ExactPower(power::kTen, y), CorrectlyRoundedPow(10, y)) << y;
  }
}

// d itself, as the window forms it: 2 * BW * RC times the correctly rounded powers.
TEST(CorrectlyRoundedPowerTest, DetectionIndexIsMadeOfTheCorrectlyRoundedPowers) {
  for (int k = 0; k <= 40000; ++k) {
    const double snrDb = -40 + k * 0.001;
    // The powers come from MPFR and not from the calculator's functions, so an error in those
    // cannot cancel out of the comparison.
    const double amplitude = CorrectlyRoundedPow(10, snrDb / 20);
    // 2 * 1000 * 10 is exact in doubles, which leaves the last product as the only rounding
    // besides those of the powers.
    const double expected = (2 * 1000.0) * 10.0 * CorrectlyRoundedPow(amplitude, 4);
    ASSERT_EQ(DetectionIndex(1000, 10, snrDb).value, expected) << snrDb;
  }
}

}  // namespace
}  // namespace kalvestro
