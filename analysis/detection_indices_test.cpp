#include "analysis/detection_indices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <span>
#include <vector>

#include "analysis/lane_set.h"
#include "analysis/lane_set_names_for_tests.h"
#include "arith/bit_cast.h"
#include "arith/correctly_rounded_power.h"
#include "arith/detection_index.h"
#include "arith/fixed_base_power.h"
#include "arith/outcomes.h"
#include "arith/quick_exp.h"

namespace kalvestro {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMin = std::numeric_limits<double>::denorm_min();
constexpr double kMax = std::numeric_limits<double>::max();
constexpr std::size_t kPoints = 1'000'000;

// bw and rc that take every branch: zeros of both signs, NaN of both signs, infinities, negative,
// subnormal, tiny and huge values.
const std::vector<double> kFactorEdges = {0.0,  -0.0,  kNaN,   -kNaN, kInf, -kInf, -1.0,
                                          kMin, -kMin, 1e-300, 1e300, kMax, 2.5,   1e-10};

// Si/Ni (dB) at the ends of the lanes' range and beyond: 20 * 2^-56 and 20 * 64 and their
// neighbours, 460 (10^23, the one midpoint), the ends of the range of doubles, NaN and infinities.
const std::vector<double> kSnrEdges = {0.0,
                                       -0.0,
                                       20 * 0x1p-56,
                                       -20 * 0x1p-56,
                                       std::nextafter(20 * 0x1p-56, 0.0),
                                       std::nextafter(-20 * 0x1p-56, 0.0),
                                       1280.0,
                                       -1280.0,
                                       std::nextafter(1280.0, kInf),
                                       std::nextafter(-1280.0, -kInf),
                                       460.0,
                                       std::nextafter(460.0, 0.0),
                                       std::nextafter(460.0, kInf),
                                       -460.0,
                                       6165.0,
                                       -6154.0,
                                       -6470.0,
                                       -7000.0,
                                       1e10,
                                       -1e10,
                                       kMin,
                                       kMax,
                                       -kMax,
                                       kNaN,
                                       -kNaN,
                                       kInf,
                                       -kInf};

// Si/Ni where the quick power leaves the rounding in doubt, so that DetectionIndex goes on to its
// accurate try: about one in 700, found by trying random ones.
std::vector<double> SnrForTheAccuratePower(std::mt19937_64& random, std::size_t count) {
  std::uniform_real_distribution<double> snrDb(-1280, 1280);
  std::vector<double> found;
  while (found.size() < count) {
    const double snr = snrDb(random);
    if (!power::RoundIfDecided(power::QuickPower(power::kTen, snr / 20),
                               kQuickExpRelativeErrorBound)) {
      found.push_back(snr);
    }
  }
  return found;
}

// Si/Ni whose amplitude is m * 2^e with m odd and m^4 of 54 bits: its fourth power is a midpoint
// between two doubles, which only the exact fourth power decides. Found among the neighbours of
// 20 log10(m 2^e).
std::vector<double> SnrForTheExactFourthPower() {
  std::vector<double> found;
  for (int m = 9743; m <= 11585; m += 2) {
    for (int e = -200; e <= 180; e += 20) {
      const double amplitude = std::ldexp(m, e);
      double snr = 20 * std::log10(amplitude);
      for (int step = 0; step < 40; ++step) {
        if (PowerOfTen(snr / 20) == amplitude) {
          found.push_back(snr);
          break;
        }
        snr = std::nextafter(snr, step % 2 ? kInf : -kInf);
      }
    }
  }
  return found;
}

// A million points: random bw, rc and Si/Ni over wide ranges, one in eight of each an edge, and
// the Si/Ni of the slower tries spread among them.
struct Points {
  std::vector<double> bw;
  std::vector<double> rc;
  std::vector<double> snrDb;
};

Points MillionPoints() {
  std::mt19937_64 random(20270104);
  std::uniform_real_distribution<double> exponent(-12, 12), common(-60, 20), wide(-1400, 1400);
  std::uniform_int_distribution<std::size_t> factorEdge(0, kFactorEdges.size() - 1),
      snrEdge(0, kSnrEdges.size() - 1);
  const std::vector<double> accurate = SnrForTheAccuratePower(random, 2000);
  const std::vector<double> exact = SnrForTheExactFourthPower();
  std::uniform_int_distribution<std::size_t> accurateAt(0, accurate.size() - 1),
      exactAt(0, exact.size() - 1);
  const auto factor = [&] {
    return random() % 8 == 0 ? kFactorEdges[factorEdge(random)] : std::pow(10.0, exponent(random));
  };
  Points points;
  for (std::size_t k = 0; k < kPoints; ++k) {
    points.bw.push_back(factor());
    points.rc.push_back(factor());
    double snr = random() % 2 ? common(random) : wide(random);
    switch (random() % 16) {
      case 0:
      case 1:
        snr = kSnrEdges[snrEdge(random)];
        break;
      case 2:
        snr = accurate[accurateAt(random)];
        break;
      case 3:
        snr = exact[exactAt(random)];
        break;
      default:
        break;
    }
    points.snrDb.push_back(snr);
  }
  return points;
}

double At(std::span<const double> values, std::size_t k) {
  return values[values.size() == 1 ? 0 : k];
}

// The scalar function, point by point: what every lane set must give.
std::vector<double> OneByOne(std::span<const double> bw, std::span<const double> rc,
                             std::span<const double> snrDb) {
  std::vector<double> d;
  for (std::size_t k = 0; k < snrDb.size(); ++k) {
    d.push_back(ValueOrNaN(DetectionIndex(At(bw, k), At(rc, k), snrDb[k])));
  }
  return d;
}

// Bits, so that a NaN of another sign or a zero of another sign would show.
void ExpectSameBits(std::span<const double> bw, std::span<const double> rc,
                    std::span<const double> snrDb, LaneSet lanes) {
  std::vector<double> d(snrDb.size());
  DetectionIndices(bw, rc, snrDb, d, lanes);
  const std::vector<double> expected = OneByOne(bw, rc, snrDb);
  for (std::size_t k = 0; k < d.size(); ++k) {
    ASSERT_EQ(BitCast<std::uint64_t>(d[k]), BitCast<std::uint64_t>(expected[k]))
        << "point " << k << ": bw " << At(bw, k) << " rc " << At(rc, k) << std::hexfloat << " snr "
        << snrDb[k] << " gave " << d[k] << " instead of " << expected[k];
  }
}

class DetectionIndicesIn : public testing::TestWithParam<LaneSet> {};

TEST_P(DetectionIndicesIn, GiveTheScalarBitsAtAMillionPoints) {
  const Points points = MillionPoints();
  ExpectSameBits(points.bw, points.rc, points.snrDb, GetParam());
}

// bw and rc each one value for every point, as the ufunc and the sweeps pass them.
TEST_P(DetectionIndicesIn, GiveTheScalarBitsAtOneBwAndRcForEveryPoint) {
  const Points points = MillionPoints();
  const std::span<const double> rc(points.rc.data(), kPoints / 100);
  const std::span<const double> snrDb(points.snrDb.data(), kPoints / 100);
  for (const double factor : kFactorEdges) {
    const double bw = 1000.0;
    ExpectSameBits(std::span(&factor, 1), rc, snrDb, GetParam());
    ExpectSameBits(std::span(&bw, 1), std::span(&factor, 1), snrDb, GetParam());
  }
}

// Every length up to a few lanes, from every start: the points the lanes leave over go one by one.
TEST_P(DetectionIndicesIn, GiveTheScalarBitsForEveryLengthAndStart) {
  const Points points = MillionPoints();
  for (std::size_t start = 0; start < 4; ++start) {
    for (std::size_t count = 0; count <= 9; ++count) {
      ExpectSameBits(std::span(points.bw.data() + start, count),
                     std::span(points.rc.data() + start, count),
                     std::span(points.snrDb.data() + start, count), GetParam());
    }
  }
}

// Every lane set this CPU runs, the scalar one included.
INSTANTIATE_TEST_SUITE_P(EveryLaneSet, DetectionIndicesIn, testing::ValuesIn(LaneSetsHere()),
                         LaneSetTestName);

}  // namespace
}  // namespace kalvestro
