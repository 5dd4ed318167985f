#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "analysis/lane_set.h"
#include "analysis/partial_sums.h"
#include "arith/erf_estimate.h"
#include "arith/plain_threshold.h"
#include "arith/threshold.h"

namespace {

// 0.1 % passes every one of the 301 candidates: the slowest search there is.
constexpr double kSlowestPfa = 0.1;
constexpr int kManyPfa = 1000000;

void BM_SearchThreshold(benchmark::State& state) {
  for (auto _ : state) {
    kalvestro::CalcState calc;
    benchmark::DoNotOptimize(kalvestro::SearchThreshold(kSlowestPfa, calc));
    benchmark::DoNotOptimize(calc.q);
  }
}
BENCHMARK(BM_SearchThreshold)->Unit(benchmark::kMicrosecond);

void BM_PlainSearchThreshold(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(kalvestro::PlainSearchThreshold(kSlowestPfa));
  }
}
BENCHMARK(BM_PlainSearchThreshold)->Unit(benchmark::kMicrosecond);

// One estimate at the bound of the last candidate, q = 3: the yardstick for the search.
void BM_ErfEstimateAtThree(benchmark::State& state) {
  double upper = 3 / std::sqrt(2.0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(upper);
    benchmark::DoNotOptimize(kalvestro::ErfEstimate(upper, 3.141592654));
  }
}
BENCHMARK(BM_ErfEstimateAtThree)->Unit(benchmark::kMicrosecond);

// The same threshold from the grid tails, once they are computed.
void BM_ThresholdFor(benchmark::State& state) {
  kalvestro::ThresholdFor(kSlowestPfa);
  double pfa = kSlowestPfa;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pfa);
    benchmark::DoNotOptimize(kalvestro::ThresholdFor(pfa));
  }
}
BENCHMARK(BM_ThresholdFor)->Unit(benchmark::kNanosecond);

// 1,000,000 p(FA) spread evenly in log from 0.01 % to 49.5 %, in random order.
void BM_SearchThresholds(benchmark::State& state) {
  std::mt19937_64 random(20261222);
  std::uniform_real_distribution<double> exponent(-2.0, std::log10(49.5));
  std::vector<double> pfa;
  for (int k = 0; k < kManyPfa; ++k) {
    pfa.push_back(std::pow(10.0, exponent(random)));
  }
  kalvestro::ThresholdFor(kSlowestPfa);
  for (auto _ : state) {
    benchmark::DoNotOptimize(kalvestro::SearchThresholds(pfa));
  }
}
BENCHMARK(BM_SearchThresholds)->Unit(benchmark::kMicrosecond);

// The same p(FA) into one array, in each lane set this CPU has (0 scalar, 1 SSE2, 2 AVX2, 3
// AVX-512, 4 NEON).
void BM_SearchThresholdsIn(benchmark::State& state) {
  const auto lanes = static_cast<kalvestro::LaneSet>(state.range(0));
  const std::vector<kalvestro::LaneSet> here = kalvestro::LaneSetsHere();
  if (std::ranges::find(here, lanes) == here.end()) {
    state.SkipWithError("not on this CPU");
    return;
  }
  std::mt19937_64 random(20261222);
  std::uniform_real_distribution<double> exponent(-2.0, std::log10(49.5));
  std::vector<double> pfa;
  for (int k = 0; k < kManyPfa; ++k) {
    pfa.push_back(std::pow(10.0, exponent(random)));
  }
  std::vector<double> q(pfa.size());
  for (auto _ : state) {
    kalvestro::SearchThresholds(pfa, q, lanes);
    benchmark::DoNotOptimize(q.data());
  }
  state.SetItemsProcessed(state.iterations() * kManyPfa);
}
BENCHMARK(BM_SearchThresholdsIn)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
