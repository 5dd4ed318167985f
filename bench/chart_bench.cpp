// What a ROC chart plots, from the query to the lines reduced to the chart's width: its time
// per point stays the same from 100,000 to 1,000,000 points, and with the number of curves.

#include <benchmark/benchmark.h>

#include "chart/roc_picture.h"
#include "chart/roc_series.h"

namespace kalvestro {
namespace {

// The points of a chart and how it shows them.
struct RocQuery {
  PointGrid points;
  ChartQuery chart;
};

RocQuery AlongSnr(std::int64_t points, std::int64_t curves) {
  RocQuery request;
  const double pfas[] = {0.01, 0.05, 0.1, 0.5, 1, 2, 5, 10, 15, 20, 30, 49.5};
  request.points.pfas.assign(pfas, pfas + curves);
  request.points.bws = {1000};
  request.points.rcs = {10};
  for (std::int64_t i = 0; i < points; ++i) {
    request.points.snrDb.push_back(-40 +
                                   40.0 * static_cast<double>(i) / static_cast<double>(points));
  }
  return request;
}

void BM_RocPicture(benchmark::State& state) {
  const RocQuery request = AlongSnr(state.range(0), state.range(1));
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        PictureOf(RocSeriesOf(request.points, request.chart), request.points, request.chart));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}
BENCHMARK(BM_RocPicture)
    ->Args({100'000, 1})
    ->Args({1'000'000, 1})
    ->Args({83'333, 12})
    ->Unit(benchmark::kMillisecond);

void BM_RocPictureAlongPfa(benchmark::State& state) {
  RocQuery request;
  request.chart.x = RocAxis::Pfa;
  request.chart.yScale = ProbabilityScale::Normal;
  for (std::int64_t i = 1; i <= state.range(0); ++i) {
    request.points.pfas.push_back(49.5 * static_cast<double>(i) /
                                  static_cast<double>(state.range(0)));
  }
  request.points.ds = {1, 4, 9, 16, 25};
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        PictureOf(RocSeriesOf(request.points, request.chart), request.points, request.chart));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 5);
}
BENCHMARK(BM_RocPictureAlongPfa)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kalvestro

BENCHMARK_MAIN();
