// What a ROC chart plots, from the request to the lines reduced to the chart's width: its time
// per point stays the same from 100,000 to 1,000,000 points, and with the number of curves.

#include <benchmark/benchmark.h>

#include "cli/roc_picture.h"
#include "cli/roc_series.h"

namespace kalvestro {
namespace {

Request AlongSnr(std::int64_t points, std::int64_t curves) {
  Request request;
  request.command = Command::Roc;
  const double pfas[] = {0.01, 0.05, 0.1, 0.5, 1, 2, 5, 10, 15, 20, 30, 49.5};
  request.pfas.assign(pfas, pfas + curves);
  request.bws = {1000};
  request.rcs = {10};
  for (std::int64_t i = 0; i < points; ++i) {
    request.snrDb.push_back(-40 + 40.0 * static_cast<double>(i) / static_cast<double>(points));
  }
  return request;
}

void BM_RocPicture(benchmark::State& state) {
  const Request request = AlongSnr(state.range(0), state.range(1));
  for (auto _ : state) {
    benchmark::DoNotOptimize(PictureOf(RocSeriesOf(request), request));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}
BENCHMARK(BM_RocPicture)
    ->Args({100'000, 1})
    ->Args({1'000'000, 1})
    ->Args({83'333, 12})
    ->Unit(benchmark::kMillisecond);

void BM_RocPictureAlongPfa(benchmark::State& state) {
  Request request;
  request.command = Command::Roc;
  request.x = RocAxis::Pfa;
  request.yScale = ProbabilityScale::Normal;
  for (std::int64_t i = 1; i <= state.range(0); ++i) {
    request.pfas.push_back(49.5 * static_cast<double>(i) / static_cast<double>(state.range(0)));
  }
  request.ds = {1, 4, 9, 16, 25};
  for (auto _ : state) {
    benchmark::DoNotOptimize(PictureOf(RocSeriesOf(request), request));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 5);
}
BENCHMARK(BM_RocPictureAlongPfa)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kalvestro

BENCHMARK_MAIN();
