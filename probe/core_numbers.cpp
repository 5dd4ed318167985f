// The core's numbers on a fixed table of inputs, one line each in hexadecimal floating point (a NaN
// as its bits): the window's one-point numbers (q, d, p(Riv.)) and its kernels over many points,
// the exact theory, the numbers' texts (the displays, the shortest, the rounded) and texts read
// back into numbers. Built for another machine (or with another compiler or C library) its output
// must be byte for byte this machine's.

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/detection_percents.h"
#include "analysis/exact_theory.h"
#include "analysis/partial_sums.h"
#include "arith/bit_cast.h"
#include "arith/calc_state.h"
#include "arith/detection_index.h"
#include "arith/detection_percent.h"
#include "arith/outcomes.h"
#include "arith/threshold.h"
#include "text/display_patterns.h"
#include "text/number_text.h"
#include "text/read_number.h"
#include "text/strict_number.h"
#include "text/value_range.h"

namespace kalvestro {
namespace {

// splitmix64: the same integers everywhere, turned into doubles by exact operations only.
class Inputs {
 public:
  double Uniform(double low, double high) {
    const double unit = static_cast<double>(Next() >> 11) * 0x1p-53;
    return low + (high - low) * unit;
  }
  // Over the whole open range: tiny ones down to the subnormals, ones within a hair of 100, and
  // uniform ones.
  double Percentage() {
    const int kind = static_cast<int>(Next() % 4);
    const double u = Uniform(1, 2);
    const int exponent = static_cast<int>(Next() % 1074);
    if (kind == 0) {
      return u * PowerOfTwo(-exponent);
    }
    if (kind == 1) {
      return 100 - u * PowerOfTwo(-static_cast<int>(Next() % 46));
    }
    return Uniform(0, 100);
  }
  // Any double at all: every exponent, the subnormals, the infinities and NaNs.
  double AnyBits() { return BitCast<double>(Next()); }

 private:
  static double PowerOfTwo(int exponent) {
    double p = 1;
    for (int i = 0; i < exponent; ++i) {
      p /= 2;
    }
    return p;
  }
  std::uint64_t Next() {
    state_ += 0x9e3779b97f4a7c15;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
  }
  std::uint64_t state_ = 20261226;
};

std::string line;

void Put(double v) {
  char buffer[64];
  const auto bits = BitCast<std::uint64_t>(v);
  const auto end =
      v != v ? std::to_chars(buffer, buffer + sizeof buffer, bits, 16).ptr
             : std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::hex).ptr;
  line.append(v != v ? "nan:" : "");
  line.append(buffer, end);
  line.push_back(' ');
}

// A text in brackets, for the spaces the displays open with; none as a dash.
void Put(const std::optional<std::string>& text) {
  line.append(text ? "[" + *text + "] " : "- ");
}

void EndLine(const char* what) {
  std::printf("%s %s\n", what, line.c_str());
  line.clear();
}

void WindowNumbers(Inputs& inputs) {
  for (int i = 0; i < 120; ++i) {
    const double pfa = i < 60 ? inputs.Uniform(0, 49.5) : inputs.Uniform(0, 1) * (i - 59) / 60;
    CalcState state;
    SearchThreshold(pfa, state);
    // d from 0 to 20, where p(Riv.) has a value. One input a statement: the order is fixed.
    const double bw = inputs.Uniform(1, 1000);
    const double rc = inputs.Uniform(0.1, 10);
    const double snr = inputs.Uniform(-40, -15);
    state.d = DetectionIndex(bw, rc, snr).value;
    Put(pfa);
    Put(state.q);
    Put(state.d);
    Put(DetectionPercent(state).value);
    EndLine("window");
  }
  for (int i = 0; i < 20000; ++i) {
    const double bw = inputs.Uniform(0, 1e6);
    const double rc = inputs.Uniform(0, 1e3);
    const double snr = inputs.Uniform(-100, 40);
    Put(bw);
    Put(rc);
    Put(snr);
    Put(DetectionIndex(bw, rc, snr).value);
    EndLine("d");
  }
}

void ExactNumbers(Inputs& inputs) {
  for (int i = 0; i < 10000; ++i) {
    const double q = i % 2 ? inputs.Uniform(-40, 40) : inputs.Uniform(5, 7);
    Put(q);
    Put(ExactTailPercent(q));
    EndLine("tail");
  }
  for (int i = 0; i < 10000; ++i) {
    const double p = inputs.Percentage();
    Put(p);
    Put(ExactThreshold(p));
    EndLine("threshold");
  }
  for (int i = 0; i < 20000; ++i) {
    const double q = inputs.Uniform(-5, 39);
    const double root = inputs.Uniform(0, 45);
    const double d = root * root;
    Put(q);
    Put(d);
    Put(ExactDetectionPercent(q, d));
    EndLine("detection");
  }
  for (int i = 0; i < 10000; ++i) {
    const double pfa = inputs.Percentage();
    const double pd = inputs.Percentage();
    const double bw = inputs.Uniform(0.001, 1e6);
    const double rc = inputs.Uniform(0.001, 1e3);
    Put(pfa);
    Put(pd);
    Put(ExactRequiredIndex(pfa, pd));
    Put(ExactRequiredSnrDb(pfa, bw, rc, pd));
    EndLine("required");
  }
}

// Each number as the window shows it and as the tables write it, and those texts read back, as the
// window's entries and as the command line's.
void Texts(double value) {
  Put(value);
  const std::optional<std::string> full = FullText(value);
  Put(full);
  for (const std::string_view pattern : {kThresholdPattern, kIndexPattern, kPercentPattern}) {
    const std::optional<std::string> shown = ShownText(value, pattern);
    Put(shown);
    Put(shown ? ReadNumber(*shown) : kNaN);
  }
  Put(RoundedText(value, 6));
  if (full) {
    Put(ReadNumber(*full));
    const StrictNumber strict = ReadStrictNumber(*full);
    Put(strict.fault == NumberFault::None ? strict.value : kNaN);
  }
  EndLine("text");
}

void TextNumbers(Inputs& inputs) {
  for (int i = 0; i < 5000; ++i) {
    Texts(inputs.Uniform(-100, 10000));
    Texts(inputs.Percentage());
    Texts(inputs.AnyBits());
  }
  // Ranges worked out exactly in decimal, to the double nearest each point.
  for (const auto& [from, to, step] :
       {std::array<const char*, 3>{"0.1", "10", "0.1"},
        {"-30", "-10.05", "0.05"},
        {"1e-300", "1.00000000000000000000001e-300", "1e-323"},
        {"123456789012345678901234567890", "123456789012345678901234567899", "1"}}) {
    for (const double point : ExpandRange(from, to, step, 1000).points) {
      Put(point);
    }
    EndLine("range");
  }
}

// The edges, where the numbers are no numbers: NaNs of either sign and with a payload, the
// infinities, the zeros and the smallest subnormal into the exact theory and the window's d.
void EdgeNumbers() {
  const double kInf = std::numeric_limits<double>::infinity();
  const std::initializer_list<double> edges = {
      kNaN, -kNaN, BitCast<double>(std::uint64_t{0xfff8000000012345}), kInf, -kInf,
      0.0,  -0.0,  std::numeric_limits<double>::denorm_min()};
  for (const double a : edges) {
    for (const double b : edges) {
      Put(a);
      Put(b);
      Put(ExactTailPercent(a));
      Put(ExactThreshold(a));
      Put(ExactDetectionPercent(a, b));
      Put(ExactRequiredIndex(a, b));
      Put(ExactRequiredSnrDb(a, 1000.0, 10.0, b));
      Put(ExactRequiredSnrDb(10.0, a, b, 90.0));
      Put(ValueOrNaN(DetectionIndex(a, b, -20.0)));
      Put(ValueOrNaN(DetectionIndex(1000.0, a, b)));
      EndLine("edge");
    }
  }
}

// p(Riv.) and the threshold over many points at once, in the widest lanes the machine has, on
// points in and around their ranges; an odd count leaves points over for the lanes.
void KernelNumbers(Inputs& inputs) {
  constexpr int kPoints = 4001;
  std::vector<double> q, d, pfa;
  for (int i = 0; i < kPoints; ++i) {
    q.push_back(inputs.Uniform(-1, 7));
    d.push_back(inputs.Uniform(-1, 41));
    pfa.push_back(inputs.Uniform(-1, 50));
  }
  std::vector<double> p(d.size());
  std::vector<double> thresholds(pfa.size());
  DetectionPercents(q, d, p);
  SearchThresholds(pfa, thresholds);
  for (int i = 0; i < kPoints; ++i) {
    Put(q[i]);
    Put(d[i]);
    Put(p[i]);
    Put(pfa[i]);
    Put(thresholds[i]);
    EndLine("kernels");
  }
}

}  // namespace
}  // namespace kalvestro

int main() {
  kalvestro::Inputs inputs;
  kalvestro::WindowNumbers(inputs);
  kalvestro::ExactNumbers(inputs);
  kalvestro::TextNumbers(inputs);
  kalvestro::EdgeNumbers();
  kalvestro::KernelNumbers(inputs);
  return 0;
}
