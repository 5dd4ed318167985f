/*
 * Times the exact-theory array functions over one set of a million random points, one lane set per
 * run. Each benchmark gives InLanes a lambda that picks the columns its function reads. InLanes
 * turns the benchmark's argument into a lane set, leaves early if Here returns false, and
 * otherwise repeats the call into one output array. The points are made on first use and then
 * shared, so every lane set meets the same inputs.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <span>
#include <vector>

#include "analysis/exact_tails.h"
#include "analysis/lane_set.h"
#include "bench/lane_set_here.h"

namespace {

constexpr std::size_t kPoints = 1'000'000;
// kalvestro.threshold(10), the Python benchmark's one q.
constexpr double kQForTenPercent = 1.2815515655446004;

// The Python benchmark's points: q from 0 to 3, d from 0 to 40, p(FA) from 0.01 % to 49.5 % (even
// in log), p(D) from 50 % to 99.9 %; its requirements' bw and rc.
struct Points {
  std::vector<double> q;
  std::vector<double> d;
  std::vector<double> pfa;
  std::vector<double> pd;
  std::vector<double> bw;
  std::vector<double> rc;
};

const Points& RandomPoints() {
  static const Points points = [] {
    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<double> q(0, 3), d(0, 40),
        logPfa(std::log(0.01), std::log(49.5)), pd(50, 99.9);
    Points made;
    // The four draws of a point take turns on one generator with a fixed seed, so adding, dropping
    // or reordering a draw changes nearly all the values.
    for (std::size_t k = 0; k < kPoints; ++k) {
      made.q.push_back(q(random));
      made.d.push_back(d(random));
      // Uniform in the logarithm: half the draws fall below sqrt(0.01 * 49.5), about 0.70 %, so
      // small p(FA) are well represented.
      made.pfa.push_back(std::exp(logPfa(random)));
      made.pd.push_back(pd(random));
      made.bw.push_back(1000);
      made.rc.push_back(10);
    }
    return made;
  }();
  return points;
}

// Each benchmark in each lane set this CPU has (0 scalar, 1 SSE2, 2 AVX2, 3 NEON).
template <typename Call>
void InLanes(benchmark::State& state, Call call) {
  const auto lanes = static_cast<kalvestro::LaneSet>(state.range(0));
  if (!Here(lanes, state)) {
    return;
  }
  // Allocated once, outside the loop, so its cost stays out of the timing; each iteration
  // overwrites it.
  std::vector<double> out(kPoints);
  for (auto _ : state) {
    call(RandomPoints(), out, lanes);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_ExactTailPercentsIn(benchmark::State& state) {
  InLanes(state, [](const Points& points, std::span<double> out, kalvestro::LaneSet lanes) {
    kalvestro::ExactTailPercents(points.q, out, lanes);
  });
}
BENCHMARK(BM_ExactTailPercentsIn)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_ExactThresholdsIn(benchmark::State& state) {
  InLanes(state, [](const Points& points, std::span<double> out, kalvestro::LaneSet lanes) {
    kalvestro::ExactThresholds(points.pfa, out, lanes);
  });
}
BENCHMARK(BM_ExactThresholdsIn)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_ExactDetectionPercentsIn(benchmark::State& state) {
  InLanes(state, [](const Points& points, std::span<double> out, kalvestro::LaneSet lanes) {
    kalvestro::ExactDetectionPercents(points.q, points.d, out, lanes);
  });
}
BENCHMARK(BM_ExactDetectionPercentsIn)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_ExactDetectionPercentsAtOneQIn(benchmark::State& state) {
  InLanes(state, [](const Points& points, std::span<double> out, kalvestro::LaneSet lanes) {
    // A span of one element gives a single q for all the d, where BM_ExactDetectionPercentsIn
    // passes one q per point.
    kalvestro::ExactDetectionPercents(std::span(&kQForTenPercent, 1), points.d, out, lanes);
  });
}
BENCHMARK(BM_ExactDetectionPercentsAtOneQIn)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_ExactRequiredSnrDbsIn(benchmark::State& state) {
  InLanes(state, [](const Points& points, std::span<double> out, kalvestro::LaneSet lanes) {
    kalvestro::ExactRequiredSnrDbs(points.pfa, points.pd, points.bw, points.rc, out, lanes);
  });
}
BENCHMARK(BM_ExactRequiredSnrDbsIn)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
