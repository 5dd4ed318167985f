/*
 * Checks the running-sum search for bit-exact thresholds, first against fixed tables and then
 * against a reference built from fresh erf estimates. The tables cover searched and rejected
 * inputs; the equivalence fixture computes the tail at each candidate once, and its tests look up
 * the expected threshold there. Comparisons use exact equality, since the accumulated rounding of
 * the grid is part of the expected result.
 */
#include "arith/threshold.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <vector>

#include "arith/erf_estimate.h"
#include "arith/plain_threshold.h"
#include "arith/threshold_grid.h"

namespace kalvestro {
namespace {

// The fixture's own copy, so that the reference does not follow a change to the search's pi.
constexpr double kReferencePi = 3.141592654;
constexpr double kAcceptedLimit = 49.5;
// The accumulated grid value just past 3, which a search returns when even the last tail is not
// below pfa.
constexpr double kRanOut = 3.0099999999999798;

struct SearchCase {
  double pfa;
  double q;
};

// GoogleTest finds this overload by argument-dependent lookup; 17 significant digits tell any two
// doubles apart in a failure message.
void PrintTo(const SearchCase& c, std::ostream* os) {
  *os << std::setprecision(17) << "p(FA) " << c.pfa << " -> q " << c.q;
}

class SearchThresholdTest : public testing::TestWithParam<SearchCase> {};

TEST_P(SearchThresholdTest, FindsTheAccumulatedGridPoint) {
  CalcState state;
  EXPECT_EQ(SearchThreshold(GetParam().pfa, state), SearchOutcome::Searched);
  EXPECT_EQ(state.q, GetParam().q);
}

// For 10 the tail at 1.28 is 10.0256, not below 10, and at 1.29 it is 9.8501, so the search stops
// there. The last tail is about 0.13215: 0.135 still stops at the last candidate, while 0.1 runs
// out. Negative values are searched, not rejected, and run out too.
INSTANTIATE_TEST_SUITE_P(
    Table, SearchThresholdTest,
    testing::Values(SearchCase{10, 1.2900000000000009}, SearchCase{5, 1.6500000000000012},
                    SearchCase{1, 2.3299999999999943}, SearchCase{0.5, 2.579999999999989},
                    SearchCase{20, 0.85000000000000053}, SearchCase{30, 0.53000000000000025},
                    SearchCase{49, 0.029999999999999999}, SearchCase{49.5, 0.02},
                    SearchCase{0.14, 2.9899999999999802}, SearchCase{0.135, 2.99999999999998},
                    SearchCase{0.1, kRanOut}, SearchCase{-5, kRanOut},
                    SearchCase{-INFINITY, kRanOut}));

struct RejectedCase {
  double pfa;
  SearchOutcome outcome;
};

void PrintTo(const RejectedCase& c, std::ostream* os) {
  *os << std::setprecision(17) << "p(FA) " << c.pfa << " -> "
      << (c.outcome == SearchOutcome::ZeroInput ? "ZeroInput" : "AboveLimit");
}

class RejectedInputTest : public testing::TestWithParam<RejectedCase> {};

TEST_P(RejectedInputTest, KeepsThePreviousThreshold) {
  // Distinct nonzero values, so that a rejected search that cleared or overwrote a field would
  // show.
  CalcState state{1.5, 2.0, 0.25};
  EXPECT_EQ(SearchThreshold(GetParam().pfa, state), GetParam().outcome);
  EXPECT_EQ(state.q, 1.5);
  EXPECT_EQ(state.d, 2.0);
  EXPECT_EQ(state.pRaw, 0.25);
}

// Negative zero compares equal to 0 and so counts as zero input; the double next above 49.5 pins
// the limit as inclusive.
INSTANTIATE_TEST_SUITE_P(Table, RejectedInputTest,
                         testing::Values(RejectedCase{0.0, SearchOutcome::ZeroInput},
                                         RejectedCase{-0.0, SearchOutcome::ZeroInput},
                                         RejectedCase{NAN, SearchOutcome::ZeroInput},
                                         RejectedCase{49.6, SearchOutcome::AboveLimit},
                                         RejectedCase{std::nextafter(kAcceptedLimit, 50.0),
                                                      SearchOutcome::AboveLimit},
                                         RejectedCase{INFINITY, SearchOutcome::AboveLimit}));

struct Candidate {
  double q;
  double tail;
};

// Every grid candidate with its tail, each from a fresh estimate as the plain search makes it.
class ThresholdEquivalence : public testing::Test {
 protected:
  // Runs once for the whole suite, as a fresh estimate per candidate is slow. The step is added
  // repeatedly because k * 0.01 rounds differently at some points and would break the exact
  // comparisons.
  static void SetUpTestSuite() {
    for (double q = 0.0; q <= 3.0; q = q + 0.01) {
      const double e = ErfEstimate(q / std::sqrt(2.0), kReferencePi);
      candidates_.push_back({q, ((1 - e) * 100) / 2});
    }
  }

  // The comparison is strict, as in the search: a tail equal to pfa does not qualify.
  static double ReferenceQ(double pfa) {
    for (const Candidate& c : candidates_) {
      if (c.tail < pfa) {
        return c.q;
      }
    }
    return kRanOut;
  }

  // Not for NaN, which fails both conditions below and would be expected to be searched.
  static void ExpectSameAsReference(double pfa) {
    CalcState state;
    const SearchOutcome outcome = SearchThreshold(pfa, state);
    if (pfa == 0) {
      EXPECT_EQ(outcome, SearchOutcome::ZeroInput);
    } else if (pfa > kAcceptedLimit) {
      EXPECT_EQ(outcome, SearchOutcome::AboveLimit);
    } else {
      EXPECT_EQ(outcome, SearchOutcome::Searched) << pfa;
      EXPECT_EQ(state.q, ReferenceQ(pfa)) << "pfa " << pfa;
    }
  }

  static inline std::vector<Candidate> candidates_;
};

// The search's own grid, walked as the search walks it, against the candidates written out above.
TEST_F(ThresholdEquivalence, TheGridHas301AccumulatedCandidates) {
  std::vector<double> grid;
  double q = kGridStart;
  for (; q <= kGridLast; q = NextGridPoint(q)) {
    grid.push_back(q);
  }
  // Fatal on a mismatch, so the fixed index below is read only from a grid of the right size.
  ASSERT_EQ(grid.size(), 301u);
  EXPECT_EQ(grid[129], 1.2900000000000009);
  EXPECT_EQ(grid.back(), 2.99999999999998);
  EXPECT_EQ(q, kRanOut);
  for (std::size_t k = 0; k < grid.size(); ++k) {
    EXPECT_EQ(grid[k], candidates_[k].q) << k;
  }
}

TEST_F(ThresholdEquivalence, TailsAtKnownCandidates) {
  const std::vector<Candidate> known = {
      {0.0, 49.994358104164895},
      {0.01, 49.599431985061244},
      {0.02, 49.198904068642463},
      {1.2800000000000009, 10.025596742341342},
      {1.2900000000000009, 9.8501476722619437},
      {2.3299999999999943, 0.98751949150800433},
      {2.99999999999998, 0.13215026704796462},
  };
  for (const Candidate& k : known) {
    const auto it = std::find_if(candidates_.begin(), candidates_.end(),
                                 [&](const Candidate& c) { return c.q == k.q; });
    ASSERT_NE(it, candidates_.end()) << k.q;
    EXPECT_EQ(it->tail, k.tail) << k.q;
  }
}

// From -1 to 55 percent in steps of 0.01, crossing zero and the upper limit. Dividing an integer
// keeps rounding errors from building up.
TEST_F(ThresholdEquivalence, AgreesWithFreshEstimatesAcrossTheRange) {
  for (int k = -100; k <= 5500; ++k) {
    ExpectSameAsReference(k / 100.0);
  }
}

// A pfa equal to a tail must pass over that candidate, and the next double up must stop at it:
// 49.198904068642463 gives 0.03, its upper neighbour 0.02. The first two tails lie above 49.5 and
// check the rejection instead.
TEST_F(ThresholdEquivalence, AgreesOnBothSidesOfEveryTail) {
  for (const Candidate& c : candidates_) {
    ExpectSameAsReference(c.tail);
    ExpectSameAsReference(std::nextafter(c.tail, INFINITY));
  }
}

// Accepted values only, since the plain search checks no input; 0.1 takes it through the whole
// grid.
TEST_F(ThresholdEquivalence, PlainSearchAgreesWithTheTable) {
  for (const double pfa : {49.5, 10.0, 1.0, 0.14, 0.1}) {
    EXPECT_EQ(PlainSearchThreshold(pfa), ReferenceQ(pfa)) << pfa;
  }
}

}  // namespace
}  // namespace kalvestro
