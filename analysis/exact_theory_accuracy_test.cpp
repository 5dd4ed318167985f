#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/exact_theory.h"

namespace kalvestro {
namespace {

// Every function of the exact theory against its true value from 60-digit arithmetic
// (analysis/exact_theory_reference.py), in ulps of the true value: within half an ulp and the
// evaluation's own 2^-10 or so where one tail is rounded once, within one ulp (faithful) where
// two thresholds are subtracted.
constexpr double kOneTailUlps = 0.5 + 0x1p-8;
constexpr double kFaithfulUlps = 1.0;

struct ReferenceRow {
  std::string function;
  std::string set;
  std::vector<double> inputs;
  double nearest;
  double offset;  // the true value's, from nearest, in ulps of nearest
};

std::vector<ReferenceRow> ReadReference() {
  std::ifstream in(KALVESTRO_EXACT_REFERENCE);
  std::vector<ReferenceRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    std::stringstream fields(line);
    ReferenceRow row;
    std::getline(fields, row.function, ',');
    std::getline(fields, row.set, ',');
    std::vector<double> numbers;
    for (std::string field; std::getline(fields, field, ',');) {
      numbers.push_back(std::strtod(field.c_str(), nullptr));
    }
    row.offset = numbers.back();
    numbers.pop_back();
    row.nearest = numbers.back();
    numbers.pop_back();
    row.inputs = numbers;
    rows.push_back(row);
  }
  return rows;
}

double Evaluate(const ReferenceRow& row) {
  const std::vector<double>& x = row.inputs;
  if (row.function == "tail") {
    return ExactTailPercent(x[0]);
  }
  if (row.function == "threshold") {
    return ExactThreshold(x[0]);
  }
  if (row.function == "detection") {
    return ExactDetectionPercent(x[0], x[1]);
  }
  if (row.function == "required_index") {
    return ExactRequiredIndex(x[0], x[1]);
  }
  return ExactRequiredSnrDb(x[0], x[1], x[2], x[3]);
}

// value - nearest is exact for values a few ulps apart.
double ErrorInUlps(double value, const ReferenceRow& row) {
  const double ulp = std::fabs(row.nearest) < 0x1p-1022
                         ? 0x1p-1074
                         : std::ldexp(1.0, std::ilogb(row.nearest) - 52);
  return (value - row.nearest) / ulp - row.offset;
}

TEST(ExactTheoryAccuracy, EveryReferencePointWithinItsBound) {
  const std::vector<ReferenceRow> rows = ReadReference();
  ASSERT_FALSE(rows.empty()) << KALVESTRO_EXACT_REFERENCE;
  std::map<std::string, double> largest;
  for (const ReferenceRow& row : rows) {
    const double error = std::fabs(ErrorInUlps(Evaluate(row), row));
    const bool oneTail =
        row.function == "tail" || row.function == "threshold" || row.function == "detection";
    std::stringstream where;
    for (double v : row.inputs) {
      where << " " << std::hexfloat << v;
    }
    EXPECT_LT(error, oneTail ? kOneTailUlps : kFaithfulUlps) << row.function << where.str();
    double& worst = largest[row.function + " " + row.set];
    worst = std::max(worst, error);
  }
  for (const auto& [what, worst] : largest) {
    std::printf("largest error, %s: %.6f ulp\n", what.c_str(), worst);
  }
}

}  // namespace
}  // namespace kalvestro
