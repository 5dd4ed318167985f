// The native core's answers for the page's tests, doubles as their bits in hex. For each line of
// four entry texts (p(FA), BW, RC, Si/Ni, tab-separated): what the window computes and shows after
// q, d and p(Riv.) are pressed in that order, carrying its CalcState from line to line as one
// window does. With "sweep": a p(FA) on the first line, then one d a line; for each d, the
// outcome and p(Riv.) of kalvestro-table's sweep at that p(FA)'s q; "sweep-bits" reads each d as
// its bits in hexadecimal. With "picture": roc's options as the page's lines "name=value", and the
// chart's picture as JSON.
#include <cinttypes>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/sweep.h"
#include "arith/bit_cast.h"
#include "arith/calc_state.h"
#include "arith/detection_index.h"
#include "arith/detection_percent.h"
#include "arith/threshold.h"
#include "chart/roc_picture.h"
#include "chart/roc_series.h"
#include "options/read_request.h"
#include "text/char_conversion.h"
#include "text/display_patterns.h"
#include "text/format_pattern.h"
#include "text/read_number.h"
#include "web/option_lines.h"
#include "web/picture_json.h"

namespace kalvestro {
namespace {

std::string Bits(double value) {
  char text[24];
  std::snprintf(text, sizeof text, "%016" PRIx64, BitCast<std::uint64_t>(value));
  return text;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields(1);
  for (const char c : line) {
    if (c == '\t') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// Displays with the point and with the comma, as an Italian desktop shows them.
std::string Shown(double value, std::string_view pattern) {
  return FormatPattern(value, pattern, ".") + '\t' + FormatPattern(value, pattern, ",");
}

void Answer(const std::vector<std::string>& texts, CalcState& state, std::ostream& out) {
  const SearchOutcome search = SearchThreshold(ReadNumber(texts.at(0)), state);
  out << static_cast<int>(search) << '\t' << Bits(state.q) << '\t'
      << Shown(state.q, kThresholdPattern);
  const Calculation index =
      DetectionIndex(ReadNumber(texts.at(1)), ReadNumber(texts.at(2)), ReadNumber(texts.at(3)));
  out << '\t' << static_cast<int>(index.outcome);
  if (index.outcome == CalcOutcome::Computed) {
    state.d = index.value;
    out << '\t' << Bits(index.value) << '\t' << Shown(index.value, kIndexPattern);
  }
  const Calculation percent = DetectionPercent(state);
  out << '\t' << static_cast<int>(percent.outcome) << '\t' << Bits(state.pRaw);
  if (percent.outcome == CalcOutcome::Computed) {
    out << '\t' << Bits(percent.value) << '\t' << Shown(percent.value, kPercentPattern);
  }
  out << '\n';
}

// A d as its entry text, or as the 16 hexadecimal digits of its bits: any double, NaNs too.
double DFrom(const std::string& line, bool asBits) {
  return asBits ? BitCast<double>(std::stoull(line, nullptr, 16)) : ReadNumber(line);
}

void AnswerSweep(std::istream& in, std::ostream& out, bool asBits) {
  std::string line;
  std::getline(in, line);
  CalcState state;
  SearchThreshold(ReadNumber(line), state);
  std::vector<double> ds;
  while (std::getline(in, line)) {
    ds.push_back(DFrom(line, asBits));
  }
  for (const Calculation& point : SweepDetectionPercent(state.q, ds)) {
    out << static_cast<int>(point.outcome) << '\t'
        << (point.outcome == CalcOutcome::Computed ? Bits(point.value) : "") << '\n';
  }
}

void AnswerPicture(std::istream& in, std::ostream& out) {
  const std::string lines(std::istreambuf_iterator<char>(in), {});
  const Question request = ReadRequest(CommandNamed({"roc"}), OptionLines(lines));
  out << PictureJson(
             PictureOf(RocSeriesOf(request.points, request.chart), request.points, request.chart))
      << '\n';
}

}  // namespace
}  // namespace kalvestro

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "picture") {
    kalvestro::AnswerPicture(std::cin, std::cout);
  } else if (argc > 1 && std::string_view(argv[1]).starts_with("sweep")) {
    kalvestro::AnswerSweep(std::cin, std::cout, std::string_view(argv[1]) == "sweep-bits");
  } else {
    kalvestro::CalcState state;
    for (std::string line; std::getline(std::cin, line);) {
      kalvestro::Answer(kalvestro::Fields(line), state, std::cout);
    }
  }
  return std::cout.flush() ? 0 : 1;
}
