// Why a chart is too small, given a drawing that says whether it fits: the wording, which option
// is blamed, and the least size offered, found against a brute-force scan of every side.

#include "chart/chart_fit.h"

#include <gtest/gtest.h>

#include <string>

#include "chart/chart_picture.h"

namespace kalvestro {
namespace {

// A drawing that fits a chart from a least width and height, the title needing more height.
struct Drawing {
  int leastWidth;
  int leastHeight;
  int titleHeight;
  bool operator()(int width, int height, bool titled) const {
    return width >= leastWidth && height >= leastHeight + (titled ? titleHeight : 0);
  }
};

// The least side a scan of every size finds, 0 where none up to the largest does.
int LeastSide(int from, const Drawing& drawing, bool height, int other) {
  for (int side = from; side <= kLargestChartSide; ++side) {
    if (height ? drawing(other, side, true) : drawing(side, other, true)) {
      return side;
    }
  }
  return 0;
}

struct FitCase {
  const char* name;
  ChartFit chart;
  Drawing drawing;
  std::string expected;
};

class ChartFitTest : public testing::TestWithParam<FitCase> {};

TEST_P(ChartFitTest, SaysWhyAndOffersTheLeastSizeThatHoldsIt) {
  const FitCase& c = GetParam();
  EXPECT_EQ(WhyItDoesNotFit(c.chart, c.drawing), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Charts, ChartFitTest,
    testing::Values(
        FitCase{"Fits", {300, 300, 12}, {300, 250, 50}, ""},
        FitCase{"LegendTooTall",
                {300, 300, 12},
                {300, 390, 16},
                "--size: '300x300' is too small for this chart's legend of 12 curves and title; "
                "--size 300x406 holds it"},
        FitCase{"OneCurve",
                {400, 300, 1},
                {300, 301, 0},
                "--size: '400x300' is too small for this chart's legend and title; --size "
                "400x301 holds it"},
        FitCase{"TitleTooLong",
                {500, 300, 3},
                {300, 280, 40},
                "--title: too long for a readable chart of 500x300; --size 500x320 holds it"},
        FitCase{"OnlyWider",
                {300, 10000, 12},
                {4321, 300, 0},
                "--size: '300x10000' is too small for this chart's legend of 12 curves and title; "
                "--size 4321x10000 holds it"},
        FitCase{"NoSizeHoldsIt",
                {300, 300, 12},
                {10001, 10001, 0},
                "--size: '300x300' is too small for this chart's legend of 12 curves and title; "
                "give a larger --size, a shorter --title or fewer curves"}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(ChartFitSearchTest, TheOfferedHeightIsTheLeastAScanFinds) {
  for (int least = 300; least <= kLargestChartSide; least += 397) {
    const Drawing drawing{300, least, 0};
    const ChartFit chart{300, 300, 2};
    const std::string why = WhyItDoesNotFit(chart, drawing);
    const int scanned = LeastSide(300, drawing, true, 300);
    if (scanned == 300) {
      EXPECT_EQ(why, "");
      continue;
    }
    EXPECT_EQ(why.substr(why.find("; ") + 2), "--size 300x" + std::to_string(scanned) + " holds it")
        << least;
  }
}

}  // namespace
}  // namespace kalvestro
