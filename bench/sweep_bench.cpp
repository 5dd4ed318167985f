#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <span>
#include <vector>

#include "analysis/detection_percents.h"
#include "analysis/exact_theory.h"
#include "analysis/lane_set.h"
#include "analysis/partial_sums.h"
#include "analysis/required_snr.h"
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

// What the callers of a process pay, once, for the whole table.
void BM_PartialSumsBuild(benchmark::State& state) {
  for (auto _ : state) {
    const kalvestro::PartialSums table;
    benchmark::DoNotOptimize(table.size());
  }
}
BENCHMARK(BM_PartialSumsBuild)->Unit(benchmark::kMicrosecond);

void BM_SweepDetectionPercent(benchmark::State& state) {
  const std::vector<double>& d = ShuffledIndices();
  kalvestro::PartialSums::Get();
  for (auto _ : state) {
    benchmark::DoNotOptimize(kalvestro::SweepDetectionPercent(kQForTenPercent, d));
  }
}
BENCHMARK(BM_SweepDetectionPercent)->Unit(benchmark::kMicrosecond);

// The kernel alone, in each lane set this CPU has (0 scalar, 1 SSE2, 2 AVX2, 3 AVX-512, 4 NEON), on
// the same 100,001 points written to one array, and the product of the same arrays beside it: the
// cost of reading and writing them alone.
void BM_DetectionPercents(benchmark::State& state) {
  const auto lanes = static_cast<kalvestro::LaneSet>(state.range(0));
  const std::vector<kalvestro::LaneSet> here = kalvestro::LaneSetsHere();
  if (std::ranges::find(here, lanes) == here.end()) {
    state.SkipWithError("not on this CPU");
    return;
  }
  const std::vector<double>& d = ShuffledIndices();
  std::vector<double> p(d.size());
  kalvestro::PartialSums::Get().size();
  for (auto _ : state) {
    kalvestro::DetectionPercents(std::span(&kQForTenPercent, 1), d, p, lanes);
    benchmark::DoNotOptimize(p.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(d.size()));
}
BENCHMARK(BM_DetectionPercents)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

void BM_ProductOfTheSameArrays(benchmark::State& state) {
  const std::vector<double>& d = ShuffledIndices();
  std::vector<double> p(d.size());
  for (auto _ : state) {
    std::transform(d.begin(), d.end(), p.begin(), [](double x) { return kQForTenPercent * x; });
    benchmark::DoNotOptimize(p.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(d.size()));
}
BENCHMARK(BM_ProductOfTheSameArrays)->Unit(benchmark::kMicrosecond);

// The yardstick: one estimate at the largest bound of the sweep (d = 40).
void BM_ErfEstimateAtLargestBound(benchmark::State& state) {
  double upper =
      kalvestro::DetectionBound(kalvestro::DetectionOffset(kQForTenPercent, kalvestro::kHighestD));
  for (auto _ : state) {
    benchmark::DoNotOptimize(upper);
    benchmark::DoNotOptimize(kalvestro::ErfEstimate(upper, kalvestro::kDetectionPi));
  }
}
BENCHMARK(BM_ErfEstimateAtLargestBound)->Unit(benchmark::kMicrosecond);

// The window's way, one estimate per point, on the first 100 points of the same order; times
// 1000.01 it is the cost of all 100,001.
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

// The Si/Ni that p(Riv.) 90 % needs at p(FA) 10 %, BW 1000 Hz, RC 10 s: two bisections of the
// 60,001-point grid.
void BM_RequiredSnrDb(benchmark::State& state) {
  kalvestro::PartialSums::Get();
  double pd = 90;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pd);
    benchmark::DoNotOptimize(kalvestro::RequiredSnrDb(kQForTenPercent, 1000, 10, pd));
  }
}
BENCHMARK(BM_RequiredSnrDb)->Unit(benchmark::kMicrosecond);

// The yardstick: the exact theory's answer to the same question.
void BM_ExactRequiredSnrDb(benchmark::State& state) {
  double pd = 90;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pd);
    benchmark::DoNotOptimize(kalvestro::ExactRequiredSnrDb(10, 1000, 10, pd));
  }
}
BENCHMARK(BM_ExactRequiredSnrDb)->Unit(benchmark::kMicrosecond);

// The exact p(D), one column of every sweep row: 100,001 d from 0 to 40 in random order, at the
// exact threshold of p(FA) 10 %.
void BM_ExactDetectionPercent(benchmark::State& state) {
  const std::vector<double>& d = ShuffledIndices();
  for (auto _ : state) {
    for (const double index : d) {
      benchmark::DoNotOptimize(kalvestro::ExactDetectionPercent(1.2815515655446004, index));
    }
  }
}
BENCHMARK(BM_ExactDetectionPercent)->Unit(benchmark::kMicrosecond);

// The exact threshold of 1,000,000 p(FA) from 0.01 to 49.5 %.
void BM_ExactThreshold(benchmark::State& state) {
  std::vector<double> pfa;
  for (int k = 0; k < 1000000; ++k) {
    pfa.push_back(0.01 + k * (49.5 - 0.01) / 999999);
  }
  std::shuffle(pfa.begin(), pfa.end(), std::mt19937_64(20261226));
  for (auto _ : state) {
    for (const double p : pfa) {
      benchmark::DoNotOptimize(kalvestro::ExactThreshold(p));
    }
  }
}
BENCHMARK(BM_ExactThreshold)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
