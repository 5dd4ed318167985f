/*
 * Times two formatters on the same values with the percent pattern and a point as separator, so
 * that their rates compare directly.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "text/display_patterns.h"
#include "text/format_pattern.h"
#include "text/reference_format_pattern.h"

namespace {

// 1,000 p(Riv.) values as a sweep prints them, between 0 and 100 %.
std::vector<double> Percentages() {
  // The fixed seed gives both benchmarks the same values in each run.
  std::mt19937_64 random(20261222);
  std::uniform_real_distribution<double> uniform(0.0, 100.0);
  std::vector<double> values(1000);
  for (double& value : values) {
    value = uniform(random);
  }
  return values;
}

// The formatter is a template argument, so one loop body serves both.
template <auto Format>
void BM_Format(benchmark::State& state) {
  const std::vector<double> values = Percentages();
  for (auto _ : state) {
    for (const double value : values) {
      // Keeps the compiler from dropping a call whose result is unused.
      benchmark::DoNotOptimize(Format(value, kalvestro::kPercentPattern, "."));
    }
  }
  // Makes the reported rate count values, not passes over all 1,000.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_Format<kalvestro::FormatPattern>)->Name("BM_FormatPattern");
BENCHMARK(BM_Format<kalvestro::ReferenceFormatPattern>)->Name("BM_ReferenceFormatPattern");

}  // namespace

BENCHMARK_MAIN();
