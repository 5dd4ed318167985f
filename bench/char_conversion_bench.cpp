// The fallback conversions the page runs against the standard library's own, natively: the
// shortest text of a double, and the reading of a short decimal.
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "arith/bit_cast.h"
#include "text/char_conversion.h"

namespace {

constexpr std::size_t kValues = 1000;

// p(Riv.) values as a sweep prints them, between 0 and 100 %, and doubles of any bits.
std::vector<double> Values(bool anyBits) {
  std::mt19937_64 random(20261226);
  std::uniform_real_distribution<double> percent(0.0, 100.0);
  std::vector<double> values(kValues);
  for (double& value : values) {
    do {
      value = anyBits ? kalvestro::BitCast<double>(random()) : percent(random);
    } while (value != value);
  }
  return values;
}

// The points of a range as its expansion reads them: k * 4e-4.
std::vector<std::string> RangeTexts() {
  std::vector<std::string> texts;
  for (std::size_t k = 0; k < kValues; ++k) {
    texts.push_back(std::to_string(4 * k) + "e-4");
  }
  return texts;
}

template <std::to_chars_result (*Write)(char*, char*, double)>
void BM_ShortestText(benchmark::State& state) {
  const std::vector<double> values = Values(state.range(0) != 0);
  std::array<char, 32> text;
  for (auto _ : state) {
    for (const double value : values) {
      benchmark::DoNotOptimize(Write(text.data(), text.data() + text.size(), value).ptr);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

std::to_chars_result Standard(char* first, char* last, double value) {
  return std::to_chars(first, last, value);
}

BENCHMARK(BM_ShortestText<Standard>)->Name("BM_StandardShortestText")->Arg(0)->Arg(1);
BENCHMARK(BM_ShortestText<kalvestro::fallback_chars::ToChars>)
    ->Name("BM_FallbackShortestText")
    ->Arg(0)
    ->Arg(1);

template <std::from_chars_result (*Read)(const char*, const char*, double&, std::chars_format)>
void BM_ReadRangePoint(benchmark::State& state) {
  const std::vector<std::string> texts = RangeTexts();
  for (auto _ : state) {
    for (const std::string& text : texts) {
      double value = 0;
      Read(text.data(), text.data() + text.size(), value, std::chars_format::general);
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

std::from_chars_result StandardRead(const char* first, const char* last, double& value,
                                    std::chars_format format) {
  return std::from_chars(first, last, value, format);
}

BENCHMARK(BM_ReadRangePoint<StandardRead>)->Name("BM_StandardReadRangePoint");
BENCHMARK(BM_ReadRangePoint<kalvestro::fallback_chars::FromChars>)
    ->Name("BM_FallbackReadRangePoint");

}  // namespace

BENCHMARK_MAIN();
