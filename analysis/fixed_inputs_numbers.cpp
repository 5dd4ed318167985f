// The core's numbers on a fixed table of inputs, one line each in hexadecimal floating point: the
// window's one-point numbers (q, d, p(Riv.)) and the exact theory. Built for another machine (or
// with another compiler or C library) its output must be byte for byte this machine's.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "analysis/exact_theory.h"
#include "arith/calc_state.h"
#include "arith/detection_index.h"
#include "arith/detection_percent.h"
#include "arith/threshold.h"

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
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::hex).ptr;
  line.append(buffer, end);
  line.push_back(' ');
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

}  // namespace
}  // namespace kalvestro

int main() {
  kalvestro::Inputs inputs;
  kalvestro::WindowNumbers(inputs);
  kalvestro::ExactNumbers(inputs);
  return 0;
}
