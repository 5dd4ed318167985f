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
#include "analysis/partial_sums.h"
#include "arith/bit_cast.h"
#include "arith/outcomes.h"

namespace kalvestro {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::size_t kPoints = 1'000'000;

// The tails the search compares and their neighbouring doubles (where the answer steps), the ends
// of the range of p(FA) and what lies outside it, zeros and NaN of both signs, negative, tiny and
// infinite values.
std::vector<double> Edges() {
  std::vector<double> edges = {0.0,
                               -0.0,
                               kNaN,
                               -kNaN,
                               -5.0,
                               -kInf,
                               kInf,
                               49.5,
                               std::nextafter(49.5, 0.0),
                               std::nextafter(49.5, kInf),
                               std::numeric_limits<double>::denorm_min(),
                               1e-300,
                               0.1};
  double q = 0.0;
  for (int k = 0; k < 301; ++k, q += 0.01) {
    const double tail = SearchTailPercent(q);
    edges.insert(edges.end(), {tail, std::nextafter(tail, 0.0), std::nextafter(tail, kInf)});
  }
  return edges;
}

// A million p(FA): most spread evenly in log from 1e-6 to 60 %, one in eight an edge.
std::vector<double> MillionPfa() {
  const std::vector<double> edges = Edges();
  std::mt19937_64 random(20270104);
  std::uniform_real_distribution<double> exponent(-6.0, std::log10(60.0));
  std::uniform_int_distribution<std::size_t> edge(0, edges.size() - 1);
  std::vector<double> pfa;
  for (std::size_t k = 0; k < kPoints; ++k) {
    pfa.push_back(random() % 8 == 0 ? edges[edge(random)] : std::pow(10.0, exponent(random)));
  }
  return pfa;
}

void ExpectThresholdForEach(std::span<const double> pfa, LaneSet lanes) {
  std::vector<double> q(pfa.size());
  SearchThresholds(pfa, q, lanes);
  for (std::size_t k = 0; k < pfa.size(); ++k) {
    ASSERT_EQ(BitCast<std::uint64_t>(q[k]), BitCast<std::uint64_t>(ThresholdFor(pfa[k])))
        << "point " << k << ": p(FA) " << pfa[k] << " gave " << q[k];
  }
}

class SearchThresholdsIn : public testing::TestWithParam<LaneSet> {};

TEST_P(SearchThresholdsIn, GiveThresholdForAtAMillionPoints) {
  ExpectThresholdForEach(MillionPfa(), GetParam());
}

// Every length up to a few lanes, from every start, refused points first too: the points before
// the first one the grid is needed for, and those the lanes leave over, go one by one.
TEST_P(SearchThresholdsIn, GiveThresholdForForEveryLengthAndStart) {
  std::vector<double> pfa = {0.0, kNaN, 60.0};
  const std::vector<double> more = MillionPfa();
  pfa.insert(pfa.end(), more.begin(), more.begin() + 20);
  for (std::size_t start = 0; start < 5; ++start) {
    for (std::size_t count = 0; count <= 11; ++count) {
      ExpectThresholdForEach(std::span(pfa).subspan(start, count), GetParam());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLaneSet, SearchThresholdsIn, testing::ValuesIn(LaneSetsHere()),
                         LaneSetTestName);

}  // namespace
}  // namespace kalvestro
