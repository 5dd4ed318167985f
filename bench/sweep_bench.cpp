#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "analysis/radix_sort.h"
#include "analysis/sweep.h"
#include "arith/calc_state.h"
#include "arith/detection_percent.h"
#include "arith/detection_terms.h"
#include "arith/erf_estimate.h"

namespace {

constexpr double kQForTenPercent = 1.2900000000000009;
constexpr int kPoints = 100001;
constexpr int kSampledPoints = 100;

// 100,001 evenly spaced d from 0 to 40, in a fixed random order.
const std::vector<double>& ShuffledIndices() {
  static const std::vector<double> d = [] {
    std::vector<double> values;
    for (int k = 0; k < kPoints; ++k) {
      values.push_back(k * kalvestro::kHighestD / (kPoints - 1));
    }
    std::shuffle(values.begin(), values.end(), std::mt19937_64(20261222));
    return values;
  }();
  return d;
}

void BM_SweepDetectionPercent(benchmark::State& state) {
  const std::vector<double>& d = ShuffledIndices();
  for (auto _ : state) {
    benchmark::DoNotOptimize(kalvestro::SweepDetectionPercent(kQForTenPercent, d));
  }
}
BENCHMARK(BM_SweepDetectionPercent)->Unit(benchmark::kMicrosecond);

// The yardsticks: one estimate at the largest bound of the sweep (d = 40) and one sort of as many
// bounds.
void BM_ErfEstimateAtLargestBound(benchmark::State& state) {
  double upper =
      kalvestro::DetectionBound(kalvestro::DetectionOffset(kQForTenPercent, kalvestro::kHighestD));
  for (auto _ : state) {
    benchmark::DoNotOptimize(upper);
    benchmark::DoNotOptimize(kalvestro::ErfEstimate(upper, kalvestro::kDetectionPi));
  }
}
BENCHMARK(BM_ErfEstimateAtLargestBound)->Unit(benchmark::kMicrosecond);

std::vector<double> Bounds() {
  std::vector<double> bounds;
  for (const double d : ShuffledIndices()) {
    bounds.push_back(kalvestro::DetectionBound(kalvestro::DetectionOffset(kQForTenPercent, d)));
  }
  return bounds;
}

void BM_SortBounds(benchmark::State& state) {
  const std::vector<double> bounds = Bounds();
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<double> unsorted = bounds;
    state.ResumeTiming();
    std::sort(unsorted.begin(), unsorted.end());
    benchmark::DoNotOptimize(unsorted.data());
  }
}
BENCHMARK(BM_SortBounds)->Unit(benchmark::kMicrosecond);

// The sort the sweep uses, on the same bounds with their indices.
void BM_RadixSortBounds(benchmark::State& state) {
  std::vector<kalvestro::KeyedIndex> bounds;
  for (const double bound : Bounds()) {
    bounds.push_back({std::bit_cast<std::uint64_t>(bound), bounds.size()});
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<kalvestro::KeyedIndex> unsorted = bounds;
    state.ResumeTiming();
    kalvestro::RadixSort(unsorted);
    benchmark::DoNotOptimize(unsorted.data());
  }
}
BENCHMARK(BM_RadixSortBounds)->Unit(benchmark::kMicrosecond);

// The per-point way on the first 100 points of the same order; times 1000.01 it is the cost of
// all 100,001.
void BM_DetectionPercentPerPoint(benchmark::State& state) {
  const std::vector<double>& d = ShuffledIndices();
  for (auto _ : state) {
    for (int i = 0; i < kSampledPoints; ++i) {
      kalvestro::CalcState calc{kQForTenPercent, d[i], 0.0};
      benchmark::DoNotOptimize(kalvestro::DetectionPercent(calc));
    }
  }
}
BENCHMARK(BM_DetectionPercentPerPoint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
