// The direct way to print a sweep in json: the project's kernels, every number through
// std::to_chars into one buffer, one write. kalvestro-table is timed against it.
//
// Usage: direct_sweep PFA[,PFA...] BW RC FROM:TO:STEP

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/detection_curve.h"
#include "arith/detection_index.h"
#include "text/value_range.h"

namespace {

constexpr std::size_t kMostPoints = 1'000'000;
// About the length of a row, so that the buffer is not copied as it grows.
constexpr std::size_t kRowBytes = 160;

// The whole text must be a number: from_chars stops at the x of "10x", end falls short, and the
// program exits with status 2. An empty text or a leading space or plus sign ends it too.
double Number(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    std::fprintf(stderr, "direct_sweep: not a number: %.*s\n", static_cast<int>(text.size()),
                 text.data());
    std::exit(2);
  }
  return value;
}

// The parts are views into text, so what it points to must outlive them, as argv does. Empty parts
// are kept: "1,,5" gives "1", "" and "5", and Number then refuses the empty one.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    // With no separator left, end is npos; the length is then at least what remains, and substr
    // cuts it to the rest of the text.
    parts.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) {
      return parts;
    }
    start = end + 1;
  }
}

void Append(std::string& out, double value) {
  // JSON has no way to write NaN or infinity.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // The shortest text that reads back as the same double has at most 24 characters, so to_chars
  // cannot run out of room here. It writes no terminating zero; ptr marks the end.
  char digits[32];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void Append(std::string& out, kalvestro::Calculation calculation) {
  if (calculation.outcome != kalvestro::CalcOutcome::Computed) {
    out += "null";
    return;
  }
  Append(out, calculation.value);
}

void WriteAll(const std::string& out) {
  // One write may take only part of the bytes, to a pipe for instance, so each turn goes on from
  // where the last one stopped.
  for (std::size_t written = 0; written < out.size();) {
    const ssize_t n = write(STDOUT_FILENO, out.data() + written, out.size() - written);
    if (n < 0) {
      std::perror("direct_sweep");
      std::exit(1);
    }
    written += static_cast<std::size_t>(n);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fputs("usage: direct_sweep PFA[,PFA...] BW RC FROM:TO:STEP\n", stderr);
    return 2;
  }
  std::vector<double> pfas;
  for (std::string_view pfa : Split(argv[1], ',')) {
    pfas.push_back(Number(pfa));
  }
  const std::vector<std::string_view> range = Split(argv[4], ':');
  if (range.size() != 3) {
    std::fputs("direct_sweep: the Si/Ni is FROM:TO:STEP\n", stderr);
    return 2;
  }
  // Called only for its exit on a bad number; ExpandRange is given the texts themselves.
  for (std::string_view part : range) {
    Number(part);
  }
  const kalvestro::ValueRange snr =
      kalvestro::ExpandRange(range[0], range[1], range[2], kMostPoints);
  if (snr.fault != kalvestro::RangeFault::None) {
    std::fputs("direct_sweep: that range gives no points or too many\n", stderr);
    return 2;
  }
  const double bw = Number(argv[2]);
  const double rc = Number(argv[3]);
  // Both run parallel to snr.points: indices keeps the outcome, so that a failed calculation
  // prints null, while d holds the plain doubles that DetectionAlong takes.
  std::vector<kalvestro::Calculation> indices;
  std::vector<double> d;
  for (double point : snr.points) {
    indices.push_back(kalvestro::DetectionIndex(bw, rc, point));
    d.push_back(kalvestro::ValueOrNaN(indices.back()));
  }
  std::string out = "[\n";
  out.reserve(pfas.size() * d.size() * kRowBytes);
  for (std::size_t p = 0; p < pfas.size(); ++p) {
    // Thresholds and curve are computed once per p(FA); the rows below only read them at index i.
    const kalvestro::Thresholds q = kalvestro::ThresholdsFor(pfas[p]);
    const kalvestro::DetectionCurve curve = kalvestro::DetectionAlong(q, d);
    for (std::size_t i = 0; i < d.size(); ++i) {
      out += "  {\"pfa\": ";
      Append(out, pfas[p]);
      out += ", \"q\": ";
      Append(out, q.window);
      out += ", \"snr_db\": ";
      Append(out, snr.points[i]);
      out += ", \"d\": ";
      Append(out, indices[i]);
      out += ", \"p_riv\": ";
      Append(out, curve.pRiv[i]);
      out += ", \"p_exact\": ";
      Append(out, curve.pExact[i]);
      out += ", \"bw\": ";
      Append(out, bw);
      out += ", \"rc\": ";
      Append(out, rc);
      out += ", \"q_exact\": ";
      Append(out, q.exact);
      // JSON allows no comma after the last element: with 2 p(FA) and 3 points, only the row at p
      // = 1, i = 2 goes without.
      out += p + 1 < pfas.size() || i + 1 < d.size() ? "},\n" : "}\n";
    }
  }
  out += "]\n";
  WriteAll(out);
  return 0;
}
