#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>
#include <span>
#include <vector>

#include "analysis/detection_indices.h"
#include "analysis/lane_set.h"
#include "arith/detection_index.h"
#include "arith/outcomes.h"
#include "bench/lane_set_here.h"

namespace {

constexpr std::size_t kPoints = 1'000'000;
constexpr double kSweepBw = 1000;
constexpr double kSweepRc = 10;
constexpr int kSweepPoints = 100001;

// The Python benchmark's points: bw from 1 to 10^6, rc from 10^-3 to 10^3 (even in log), Si/Ni
// from -60 to 20 dB.
struct Points {
  std::vector<double> bw;
  std::vector<double> rc;
  std::vector<double> snrDb;
};

const Points& RandomPoints() {
  static const Points points = [] {
    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<double> bw(0, 6), rc(-3, 3), snrDb(-60, 20);
    Points made;
    for (std::size_t k = 0; k < kPoints; ++k) {
      made.bw.push_back(std::pow(10.0, bw(random)));
      made.rc.push_back(std::pow(10.0, rc(random)));
      made.snrDb.push_back(snrDb(random));
    }
    return made;
  }();
  return points;
}

// kalvestro-table's sweep from -40 to 0 dB by 0.0004 dB.
const std::vector<double>& SweepSnr() {
  static const std::vector<double> snrDb = [] {
    std::vector<double> values;
    for (int k = 0; k < kSweepPoints; ++k) {
      values.push_back(-40 + k * 0.0004);
    }
    return values;
  }();
  return snrDb;
}

// The yardstick: the C library's pow, not correctly rounded, as numpy's 2 * bw * rc * 10 ** (snr /
// 10) computes.
void BM_CLibraryPow(benchmark::State& state) {
  const Points& points = RandomPoints();
  std::vector<double> d(kPoints);
  for (auto _ : state) {
    for (std::size_t k = 0; k < kPoints; ++k) {
      d[k] = 2 * points.bw[k] * points.rc[k] * std::pow(10.0, points.snrDb[k] / 10);
    }
    benchmark::DoNotOptimize(d.data());
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_CLibraryPow)->Unit(benchmark::kMicrosecond);

// DetectionIndex point by point, as the ufunc computed before the lanes.
void BM_DetectionIndexOneByOne(benchmark::State& state) {
  const Points& points = RandomPoints();
  std::vector<double> d(kPoints);
  for (auto _ : state) {
    for (std::size_t k = 0; k < kPoints; ++k) {
      d[k] = kalvestro::ValueOrNaN(
          kalvestro::DetectionIndex(points.bw[k], points.rc[k], points.snrDb[k]));
    }
    benchmark::DoNotOptimize(d.data());
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_DetectionIndexOneByOne)->Unit(benchmark::kMicrosecond);

// The same points in each lane set this CPU has (0 scalar, 1 SSE2, 2 AVX2, 3 AVX-512, 4 NEON); the
// counter is the share of points the lanes left to the scalar code.
void BM_DetectionIndicesIn(benchmark::State& state) {
  const auto lanes = static_cast<kalvestro::LaneSet>(state.range(0));
  if (!Here(lanes, state)) {
    return;
  }
  const Points& points = RandomPoints();
  std::vector<double> d(kPoints);
  std::size_t oneByOne = 0;
  for (auto _ : state) {
    oneByOne = kalvestro::DetectionIndices(points.bw, points.rc, points.snrDb, d, lanes);
    benchmark::DoNotOptimize(d.data());
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
  state.counters["one_by_one"] = static_cast<double>(oneByOne) / kPoints;
}
BENCHMARK(BM_DetectionIndicesIn)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// A sweep's d: one bw and rc, Si/Ni in even steps.
void BM_SweepDetectionIndicesIn(benchmark::State& state) {
  const auto lanes = static_cast<kalvestro::LaneSet>(state.range(0));
  if (!Here(lanes, state)) {
    return;
  }
  const std::vector<double>& snrDb = SweepSnr();
  std::vector<double> d(snrDb.size());
  std::size_t oneByOne = 0;
  for (auto _ : state) {
    oneByOne = kalvestro::DetectionIndices(std::span(&kSweepBw, 1), std::span(&kSweepRc, 1), snrDb,
                                           d, lanes);
    benchmark::DoNotOptimize(d.data());
  }
  state.SetItemsProcessed(state.iterations() * kSweepPoints);
  state.counters["one_by_one"] = static_cast<double>(oneByOne) / kSweepPoints;
}
BENCHMARK(BM_SweepDetectionIndicesIn)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
