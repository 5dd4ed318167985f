#include <benchmark/benchmark.h>

#include <cmath>

#include "arith/erf_estimate.h"
#include "arith/plain_threshold.h"
#include "arith/threshold.h"

namespace {

// 0.1 % passes every one of the 301 candidates: the slowest search there is.
constexpr double kSlowestPfa = 0.1;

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

}  // namespace

BENCHMARK_MAIN();
