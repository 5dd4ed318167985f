#include "analysis/accuracy_grids.h"

#include "arith/detection_terms.h"
#include "arith/threshold.h"

namespace kalvestro {

namespace {

// k / divisor for k = first to last: the double nearest each decimal, since the divisor is exact.
std::vector<double> Steps(int first, int last, double divisor) {
  std::vector<double> values;
  for (int k = first; k <= last; ++k) {
    values.push_back(k / divisor);
  }
  return values;
}

constexpr double kHundredths = 100;
constexpr double kTenths = 10;
// The decades below 0.01 %: k / 10^6 to k / 10^3 for k = 1 to 9.
constexpr double kDecadeDivisors[] = {1e6, 1e5, 1e4, 1e3};
constexpr int kDigitsFirst = 1;
constexpr int kDigitsLast = 9;

std::vector<double> IndexGrid(double divisor) {
  return Steps(static_cast<int>(kLowestD * divisor), static_cast<int>(kHighestD * divisor),
               divisor);
}

}  // namespace

std::vector<double> FinePfaGrid() {
  std::vector<double> grid;
  for (double divisor : kDecadeDivisors) {
    const std::vector<double> digits = Steps(kDigitsFirst, kDigitsLast, divisor);
    grid.insert(grid.end(), digits.begin(), digits.end());
  }
  const std::vector<double> hundredths =
      Steps(1, static_cast<int>(kLargestPfa * kHundredths), kHundredths);
  grid.insert(grid.end(), hundredths.begin(), hundredths.end());
  return grid;
}

std::vector<double> FineIndexGrid() {
  return IndexGrid(kHundredths);
}

std::vector<double> CoarseIndexGrid() {
  return IndexGrid(kTenths);
}

}  // namespace kalvestro
