#include "chart/chart_axes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "analysis/exact_theory.h"
#include "arith/correctly_rounded_power.h"
#include "text/char_conversion.h"
#include "text/number_text.h"

namespace kalvestro {

namespace {

constexpr double kTicksWanted = 10;
constexpr int kMostDecimals = 9;
constexpr int kMostDigits = 15;
// How far past an end a value beyond it is drawn, as a part of the axis's length.
constexpr double kPastEnd = 0.05;
constexpr std::array kProbabilityTicks = {0.01, 0.1,  1.0,  5.0,  10.0, 20.0, 30.0, 50.0,
                                          70.0, 80.0, 90.0, 95.0, 99.0, 99.9, 99.99};

// The normal quantile of a probability in percent: the exact threshold whose tail is the
// complement, mirrored.
double NormalPosition(double percent) {
  return -ExactThreshold(percent);
}

// The exponent of x's decade, 10^e <= x < 10^(e + 1), for 10^lowest <= x < 10^(highest + 1). The
// powers of ten are the doubles nearest them (exact up to 10^22) on every machine, which the C
// library's pow and log10 are not.
int DecadeExponent(double x, int lowest, int highest) {
  int exponent = lowest;
  while (exponent < highest && PowerOfTen(exponent + 1) <= x) {
    ++exponent;
  }
  return exponent;
}

std::string FixedText(double value, int decimals) {
  std::array<char, 64> buffer;
  const auto result = ToChars(buffer.data(), buffer.data() + buffer.size(), value,
                              std::chars_format::fixed, decimals);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace

std::optional<AxisScale> LinearScale(double min, double max, std::string title) {
  const double largest = std::max(std::abs(min), std::abs(max));
  const double span = max - min;
  const double perTick = span / kTicksWanted;
  // A step below 10^-(kMostDecimals + 1) would have too many decimals even rounded up a decade.
  if (!(span > 0) || !(largest < PowerOfTen(kMostDigits)) ||
      perTick < PowerOfTen(-kMostDecimals - 1)) {
    return std::nullopt;
  }
  int exponent = DecadeExponent(perTick, -kMostDecimals - 1, kMostDigits);
  const double fraction = perTick / PowerOfTen(exponent);
  double multiple = fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10;
  if (multiple == 10) {
    multiple = 1;
    ++exponent;
  }
  const int decimals = std::max(0, -exponent);
  const int integerDigits = largest < 1 ? 1 : DecadeExponent(largest, 0, kMostDigits) + 1;
  if (decimals > kMostDecimals || integerDigits + decimals > kMostDigits) {
    return std::nullopt;
  }
  const double step = multiple * PowerOfTen(exponent);
  // + 0.0 keeps a tick at zero from reading "-0".
  const double first = std::floor(min / step) + 0.0;
  const double last = std::ceil(max / step) + 0.0;
  AxisScale scale{AxisKind::Linear, {std::move(title), first * step, last * step, {}}};
  for (double k = first; k <= last; ++k) {
    const double value = (k + 0.0) * step;
    scale.axis.ticks.push_back({value, FixedText(value, decimals)});
  }
  return scale;
}

AxisScale NormalScale(double fromPercent, double toPercent, std::string title) {
  AxisScale scale{AxisKind::Normal,
                  {std::move(title), NormalPosition(fromPercent), NormalPosition(toPercent), {}}};
  for (int k = 3; PowerOfTen(-k) >= fromPercent; ++k) {
    const double decade = PowerOfTen(-k);
    scale.axis.ticks.insert(scale.axis.ticks.begin(),
                            {NormalPosition(decade), FullText(decade).value_or("")});
  }
  for (double percent : kProbabilityTicks) {
    if (percent >= fromPercent && percent <= toPercent) {
      scale.axis.ticks.push_back({NormalPosition(percent), FullText(percent).value_or("")});
    }
  }
  return scale;
}

double PositionOn(const AxisScale& scale, double value) {
  if (std::isnan(value)) {
    return value;
  }
  const ChartAxis& axis = scale.axis;
  const double past = (axis.to - axis.from) * kPastEnd;
  double position = value;
  if (scale.kind == AxisKind::Normal) {
    position = value <= 0 ? -HUGE_VAL : value >= 100 ? HUGE_VAL : NormalPosition(value);
  }
  return std::clamp(position, axis.from - past, axis.to + past);
}

}  // namespace kalvestro
