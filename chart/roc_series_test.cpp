// What a ROC chart plots, read as data: against the window's one-point functions, the exact
// theory's cited values, and brute force over the points.

#include "chart/roc_series.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "analysis/exact_theory.h"
#include "arith/calc_state.h"
#include "arith/detection_index.h"
#include "arith/detection_percent.h"
#include "arith/outcomes.h"
#include "arith/threshold.h"
#include "chart/chart_axes.h"
#include "chart/plot_reduction.h"
#include "chart/roc_picture.h"

namespace kalvestro {
namespace {

// p(Riv.) as the window shows it after a search for pfa and a detection index d: NaN when blank.
double WindowPercent(double pfa, double d) {
  // One CalcState carries the search's result into the percentage, through the one-point functions
  // and not through RocSeriesOf, so the curves are checked against a separate path.
  CalcState state;
  SearchThreshold(pfa, state);
  state.d = d;
  const Calculation p = DetectionPercent(state);
  return p.outcome == CalcOutcome::Computed ? p.value : kNaN;
}

double IndexOf(double bw, double rc, double snr) {
  const Calculation d = DetectionIndex(bw, rc, snr);
  return d.outcome == CalcOutcome::Computed ? d.value : kNaN;
}

// The points of a chart and how it shows them.
struct RocQuery {
  PointGrid points;
  ChartQuery chart;
};

// == that also takes NaN as equal to NaN: both blank.
bool Same(double a, double b) {
  // NaN compares unequal even to itself, so a plain == would fail wherever both sides are blank. A
  // blank against a number is still a difference.
  return a == b || (std::isnan(a) && std::isnan(b));
}

// Two p(FA) with one BW and one RC make 2 * 1 * 1 pairs of curves. The blank point must stay last
// in snrDb, because a test reads it with back().
RocQuery AlongSnr() {
  RocQuery request;
  request.points.pfas = {0.1, 10};
  request.points.bws = {1000};
  request.points.rcs = {10};
  // From far below the window's q to d above 40, where the window leaves p(Riv.) blank.
  request.points.snrDb = {-30, -20, -15.5, -12, -11.5};
  return request;
}

TEST(RocSeriesTest, AlongSnrEachPfaHasTheWindowsCurveThenItsExactOneInOneColour) {
  const RocSeries series = RocSeriesOf(AlongSnr().points, {});
  // BW and RC have one value each and go in the title; p(FA) has two, so it goes in the labels.
  EXPECT_EQ(series.title, "p(Riv.) against Si/Ni, BW 1000 Hz, RC 10 s");
  EXPECT_EQ(series.xTitle, "Si/Ni dB");
  EXPECT_EQ(series.yTitle, "p(Riv.) %");
  ASSERT_EQ(series.curves.size(), 4u);
  const char* const labels[] = {"p(FA) 0.1 %", "p(FA) 10 %"};
  // Curves are appended in pairs, so pair k stands at 2k and 2k + 1. The colour is the number of
  // curves before the pair, halved: 0 / 2 = 0, then 2 / 2 = 1.
  for (std::size_t k = 0; k < 2; ++k) {
    const RocCurve& window = series.curves[2 * k];
    const RocCurve& exact = series.curves[2 * k + 1];
    EXPECT_FALSE(window.exact);
    EXPECT_TRUE(exact.exact);
    EXPECT_EQ(window.colour, k);
    EXPECT_EQ(exact.colour, k);
    EXPECT_EQ(window.label, labels[k]);
    EXPECT_EQ(exact.label, labels[k]);
  }
}

TEST(RocSeriesTest, AlongSnrTheWindowsCurveIsWhatTheWindowShowsPointForPoint) {
  const RocQuery request = AlongSnr();
  const RocSeries series = RocSeriesOf(request.points, request.chart);
  for (std::size_t k = 0; k < request.points.pfas.size(); ++k) {
    // The theory has its own threshold, independent of the window's q, so the two curves of a pair
    // are expected from different thresholds.
    const double exactQ = ExactThreshold(request.points.pfas[k]);
    const RocCurve& window = series.curves[2 * k];
    const RocCurve& exact = series.curves[2 * k + 1];
    ASSERT_EQ(window.x, request.points.snrDb);
    ASSERT_EQ(exact.x, request.points.snrDb);
    for (std::size_t i = 0; i < request.points.snrDb.size(); ++i) {
      // The 1000 and 10 repeat the only BW and RC of AlongSnr(); changing them there means
      // changing them here.
      const double d = IndexOf(1000, 10, request.points.snrDb[i]);
      EXPECT_TRUE(Same(window.y[i], WindowPercent(request.points.pfas[k], d))) << k << " " << i;
      EXPECT_EQ(exact.y[i], ExactDetectionPercent(exactQ, d)) << k << " " << i;
    }
    // d above 40: blank for the window, 100 % for the theory.
    EXPECT_TRUE(std::isnan(window.y.back()));
    EXPECT_FALSE(std::isnan(exact.y.back()));
  }
}

TEST(RocSeriesTest, LabelsNameWhatTellsTheCurvesApartAndTheTitleTheRest) {
  RocQuery request = AlongSnr();
  // Now BW is the input with several values, so it moves to the labels and p(FA) to the title,
  // which lists the remaining inputs in their fixed order.
  request.points.pfas = {1};
  request.points.bws = {100, 1000};
  const RocSeries series = RocSeriesOf(request.points, request.chart);
  EXPECT_EQ(series.title, "p(Riv.) against Si/Ni, p(FA) 1 %, RC 10 s");
  ASSERT_EQ(series.curves.size(), 4u);
  EXPECT_EQ(series.curves[0].label, "BW 100 Hz");
  EXPECT_EQ(series.curves[2].label, "BW 1000 Hz");

  // With one value for each input nothing tells curves apart, and the first input, p(FA), becomes
  // the label so that it is not empty. A title from the query replaces the whole built title but
  // leaves the labels alone.
  request.points.bws = {1000};
  request.chart.title = "Sonar 3";
  EXPECT_EQ(RocSeriesOf(request.points, request.chart).title, "Sonar 3");
  EXPECT_EQ(RocSeriesOf(request.points, request.chart).curves[0].label, "p(FA) 1 %");
}

RocQuery AlongPfa() {
  RocQuery request;
  request.chart.x = RocAxis::Pfa;
  // The series does not depend on the y scale, which only PictureOf reads.
  request.chart.yScale = ProbabilityScale::Normal;
  // Pinned at q 3.01 up to 0.1322 %, the first steps above it, and the largest p(FA).
  request.points.pfas = {0.01, 0.1, 0.13215, 0.1322, 0.135, 0.14, 1, 5, 10, 30, 49.5};
  // Tests find these by position: d 16 has index 3, so its window curve is curves[6], and d 41 has
  // index 6, so curves[12]. A value inserted earlier shifts both.
  request.points.ds = {1, 4, 9, 16, 25, 40, 41};
  return request;
}

TEST(RocSeriesTest, AlongPfaACurvePerDWhereTheWindowsQForEachPfaGivesItsSteps) {
  const RocQuery request = AlongPfa();
  const RocSeries series = RocSeriesOf(request.points, request.chart);
  EXPECT_EQ(series.title, "p(Riv.) against p(FA)");
  EXPECT_EQ(series.xTitle, "p(FA) %");
  ASSERT_EQ(series.curves.size(), 2 * request.points.ds.size());
  for (std::size_t k = 0; k < request.points.ds.size(); ++k) {
    const RocCurve& window = series.curves[2 * k];
    const RocCurve& exact = series.curves[2 * k + 1];
    // The cast drops the decimals std::to_string would write for a double ("1.000000"), so the
    // values of ds here must be whole numbers.
    EXPECT_EQ(window.label, "d " + std::to_string(static_cast<int>(request.points.ds[k])));
    EXPECT_FALSE(window.exact);
    EXPECT_TRUE(exact.exact);
    EXPECT_EQ(exact.colour, window.colour);
    ASSERT_EQ(window.x, request.points.pfas);
    for (std::size_t i = 0; i < request.points.pfas.size(); ++i) {
      EXPECT_TRUE(Same(window.y[i], WindowPercent(request.points.pfas[i], request.points.ds[k])))
          << request.points.ds[k] << " " << request.points.pfas[i];
      EXPECT_EQ(exact.y[i], ExactDetectionPercent(ExactThreshold(request.points.pfas[i]),
                                                  request.points.ds[k]));
    }
  }
  // The pin: every p(FA) up to 0.13215 % gives q 3.01 and one p(Riv.); 0.1322 and 0.135 % give
  // q 3, 0.14 % q 2.99.
  const std::vector<double>& d16 = series.curves[6].y;
  // Indices 0 to 2 are 0.01, 0.1 and 0.13215 %, 3 and 4 are 0.1322 and 0.135 %, and 5 is 0.14 %.
  // Where q is shared the results must be identical, and a lower q must give a higher p(Riv.).
  EXPECT_EQ(d16[0], d16[1]);
  EXPECT_EQ(d16[0], d16[2]);
  EXPECT_LT(d16[2], d16[3]);
  EXPECT_EQ(d16[3], d16[4]);
  EXPECT_LT(d16[4], d16[5]);
  // d 41 is beyond the window's range: blank throughout.
  for (double p : series.curves[12].y) {
    EXPECT_TRUE(std::isnan(p));
  }
}

TEST(RocSeriesTest, AlongPfaFromBwRcAndSnrEachSiNiIsACurve) {
  RocQuery request = AlongPfa();
  // Without values of d the curves come from BW, RC and Si/Ni. The Si/Ni is put first for naming,
  // so it would label a lone curve; here it has two values and labels them anyway, while BW and RC
  // go in the title.
  request.points.ds.clear();
  request.points.bws = {1000};
  request.points.rcs = {10};
  request.points.snrDb = {-20, -18};
  const RocSeries series = RocSeriesOf(request.points, request.chart);
  EXPECT_EQ(series.title, "p(Riv.) against p(FA), BW 1000 Hz, RC 10 s");
  ASSERT_EQ(series.curves.size(), 4u);
  EXPECT_EQ(series.curves[0].label, "Si/Ni -20 dB");
  EXPECT_EQ(series.curves[2].label, "Si/Ni -18 dB");
  // The second Si/Ni makes the second pair, hence curves[2] for -18 dB.
  const double d = IndexOf(1000, 10, -18);
  for (std::size_t i = 0; i < request.points.pfas.size(); ++i) {
    EXPECT_TRUE(Same(series.curves[2].y[i], WindowPercent(request.points.pfas[i], d)));
  }
}

// An input without values draws no curve and names nothing, whichever it is: no list is read
// past its end.
TEST(RocSeriesTest, AnInputWithoutValuesGivesNoCurves) {
  // Along p(FA) an empty p(FA) list is an empty x, not an input without values: the third grid
  // still gives 1 * 1 * 2 pairs, four curves with no points.
  const std::vector<PointGrid> grids = {
      {{10}, {}, {10}, {-20, -10}, {}, {}},   {{10}, {1000}, {}, {-20, -10}, {}, {}},
      {{}, {1000}, {10}, {-20, -10}, {}, {}}, {{10}, {}, {}, {}, {}, {1}},
      {{10, 1}, {}, {}, {}, {}, {}},
  };
  for (const RocAxis x : {RocAxis::Snr, RocAxis::Pfa}) {
    for (const PointGrid& points : grids) {
      ChartQuery chart;
      chart.x = x;
      // The count multiplies the sizes of the lists that the combinations walk, so one empty input
      // makes both zero. Naming must skip such an input too, as front() on an empty vector is
      // undefined.
      EXPECT_EQ(RocSeriesOf(points, chart).curves.size(), 2 * RocCurveCount(points, x));
    }
  }
}

TEST(ChartAxesTest, ANormalAxisPlacesEachProbabilityAtItsNormalQuantile) {
  const AxisScale scale = NormalScale(0.01, 99.99, "p");
  // Cited quantiles of the standard normal distribution.
  EXPECT_EQ(PositionOn(scale, 50), 0);
  EXPECT_NEAR(PositionOn(scale, 97.5), 1.959963984540054, 1e-14);
  EXPECT_NEAR(PositionOn(scale, 2.5), -1.959963984540054, 1e-14);
  EXPECT_NEAR(PositionOn(scale, 0.1), -3.090232306167813, 1e-13);
  EXPECT_NEAR(scale.axis.to, 3.719016485455709, 1e-12);
  std::vector<std::string> labels;
  for (const ChartTick& tick : scale.axis.ticks) {
    labels.push_back(tick.label);
    // Reading the label back must give the tick's very position, so a label that rounds its value
    // would fail.
    EXPECT_EQ(tick.position, PositionOn(scale, std::stod(tick.label)));
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"0.01", "0.1", "1", "5", "10", "20", "30", "50", "70",
                                              "80", "90", "95", "99", "99.9", "99.99"}));
}

TEST(ChartAxesTest, ValuesPastAnAxisEndStandJustBeyondItAndNeverAtInfinity) {
  const AxisScale normal = NormalScale(0.01, 99.99, "p");
  const double span = normal.axis.to - normal.axis.from;
  // p(Riv.) passes 100 %; 0 and 100 % have no quantile at all.
  for (double p : {99.999, 100.0, 100.003, 1e300}) {
    // The axis runs from about -3.719 to 3.719, a span of 7.438, so values beyond its end are held
    // at 3.719 + 0.372 = 4.091. Even 99.999 %, whose quantile is finite at about 4.26, is held
    // there.
    EXPECT_EQ(PositionOn(normal, p), normal.axis.to + span * 0.05) << p;
  }
  for (double p : {0.001, 0.0, -1.0}) {
    EXPECT_EQ(PositionOn(normal, p), normal.axis.from - span * 0.05) << p;
  }
  EXPECT_TRUE(std::isnan(PositionOn(normal, kNaN)));
  const AxisScale linear = LinearScale(0, 100, "p").value();
  // The linear axis has the same margin of a twentieth of its span: 100.003 lies within it and
  // keeps its place, while 1e300 stops at 100 + 5.
  EXPECT_EQ(PositionOn(linear, 100.003), 100.003);
  EXPECT_EQ(PositionOn(linear, 1e300), 105);
}

TEST(ChartAxesTest, ALinearAxisTicksOnRoundNumbersWrittenAsTheyRead) {
  const auto labels = [](double min, double max) {
    std::vector<std::string> texts;
    // A refused range comes back as an empty list, which is how the last check below recognises a
    // refusal.
    const std::optional<AxisScale> scale = LinearScale(min, max, "x");
    if (!scale) {
      return texts;
    }
    for (const ChartTick& tick : scale->axis.ticks) {
      texts.push_back(tick.label);
    }
    return texts;
  };
  // A tenth of the span of 20 is a step of 2, giving eleven ticks.
  EXPECT_EQ(labels(-30, -10), (std::vector<std::string>{"-30", "-28", "-26", "-24", "-22", "-20",
                                                        "-18", "-16", "-14", "-12", "-10"}));
  // A tenth of 0.55 is 0.055, rounded up to a step of 0.1. The ticks go on to 0.3, past the
  // maximum of 0.25, and zero carries the same single decimal and no minus sign.
  EXPECT_EQ(labels(-0.3, 0.25),
            (std::vector<std::string>{"-0.3", "-0.2", "-0.1", "0.0", "0.1", "0.2", "0.3"}));
  EXPECT_EQ(labels(0, 100).size(), 11u);
  // The span of 1e-5 gives a step of 1e-6, so each label needs six decimals to differ from its
  // neighbour.
  EXPECT_EQ(labels(-20, -19.99999).front(), "-20.000000");
  // Spans on a decade: a tenth of them is the step itself.
  EXPECT_EQ(labels(0, 10),
            (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
  EXPECT_EQ(labels(0, 1e-8).back(), "0.000000010");
  EXPECT_EQ(labels(0, 1e-8).size(), 11u);
  // A step of 7e-10 rounds up to 1e-9, the finest with nine decimals; 1e-10 is refused.
  EXPECT_EQ(labels(0, 7e-9),
            (std::vector<std::string>{"0.000000000", "0.000000001", "0.000000002", "0.000000003",
                                      "0.000000004", "0.000000005", "0.000000006", "0.000000007"}));
  EXPECT_TRUE(labels(0, 1e-9).empty());
}

TEST(ChartAxesTest, ANormalAxisTicksEachDecadeItReachesAsThatDecadeReads) {
  const AxisScale scale = NormalScale(1e-26, 50, "p");
  std::vector<std::string> labels;
  for (const ChartTick& tick : scale.axis.ticks) {
    labels.push_back(tick.label);
  }
  std::vector<std::string> expected;
  // The loop stops at 10 because std::to_string(9) would give "1e-9", whereas the labels pad the
  // exponent to two digits. The smaller exponents are therefore written out below.
  for (int k = 26; k >= 10; --k) {
    expected.push_back("1e-" + std::to_string(k));
  }
  for (const char* text : {"1e-09", "1e-08", "1e-07", "1e-06", "1e-05", "1e-04", "0.001", "0.01",
                           "0.1", "1", "5", "10", "20", "30", "50"}) {
    expected.push_back(text);
  }
  EXPECT_EQ(labels, expected);
}

TEST(ChartAxesTest, ARangeNoAxisCanShowIsRefusedNotDrawnAsNanOrInf) {
  EXPECT_TRUE(FitsChartAxis(-30, -10));
  EXPECT_TRUE(FitsChartAxis(-1e12, 1e12));
  // 5e-324 is the smallest positive double, so a tenth of this span rounds to zero and leaves no
  // step.
  EXPECT_FALSE(FitsChartAxis(0, 5e-324));
  EXPECT_FALSE(FitsChartAxis(1e307, 1.7e308));
  // The ends are finite but their difference, 3.4e308, overflows to infinity.
  EXPECT_FALSE(FitsChartAxis(-1.7e308, 1.7e308));
  EXPECT_FALSE(FitsChartAxis(-20, -20));
  // Both spans need a step near 1e-7. Doubles near 1e6 are about 1e-10 apart and can tell such
  // ticks from each other; near 1e9 they are about 1.2e-7 apart and cannot.
  EXPECT_TRUE(FitsChartAxis(1e6, 1e6 + 1e-6));
  EXPECT_FALSE(FitsChartAxis(1e9, 1e9 + 1e-6));
  // Fifteen integer digits at most, counted without a logarithm's rounding.
  EXPECT_TRUE(FitsChartAxis(0, std::nextafter(1e15, 0.0)));
  EXPECT_FALSE(FitsChartAxis(0, 1e15));
}

// Brute force: what every column of the plot holds, from all the points.
TEST(PlotReductionTest, EachColumnKeepsItsExtremesAndTheLineItsEnds) {
  // The fixed seed makes each run repeat itself. The noise gives neighbouring points different
  // heights, so a column's extremes fall anywhere within it and not just at its ends.
  std::mt19937_64 random(7);
  std::normal_distribution<double> noise;
  std::vector<ChartPoint> points;
  constexpr std::size_t kPoints = 1'000'000;
  for (std::size_t i = 0; i < kPoints; ++i) {
    // x rises strictly from 0 to just below 1, which puts about 833 points in each of the 1200
    // columns.
    const double x = static_cast<double>(i) / kPoints;
    points.push_back({x, std::sin(20 * x) + noise(random)});
  }
  constexpr std::size_t kColumns = 1200;
  const std::vector<ChartPoint> reduced = ReduceToColumns(points, 0, 1, kColumns);
  // No y is NaN here, so the bound is four points a column with no allowance for breaks: 4800.
  EXPECT_LE(reduced.size(), 4 * kColumns);
  EXPECT_EQ(reduced.front().x, points.front().x);
  EXPECT_EQ(reduced.back().x, points.back().x);
  std::vector<double> lowest(kColumns, HUGE_VAL);
  std::vector<double> highest(kColumns, -HUGE_VAL);
  const auto columnOf = [](double x) {
    // The min keeps an x at the very end of the plot in the last column instead of one past it.
    return std::min(kColumns - 1, static_cast<std::size_t>(std::floor(x * kColumns)));
  };
  for (const ChartPoint& p : points) {
    lowest[columnOf(p.x)] = std::min(lowest[columnOf(p.x)], p.y);
    highest[columnOf(p.x)] = std::max(highest[columnOf(p.x)], p.y);
  }
  std::vector<double> keptLowest(kColumns, HUGE_VAL);
  std::vector<double> keptHighest(kColumns, -HUGE_VAL);
  for (std::size_t i = 0; i < reduced.size(); ++i) {
    const std::size_t c = columnOf(reduced[i].x);
    keptLowest[c] = std::min(keptLowest[c], reduced[i].y);
    keptHighest[c] = std::max(keptHighest[c], reduced[i].y);
    if (i > 0) {
      // A strict order also shows that no point is kept twice, as when a column's first point is
      // its lowest too.
      EXPECT_LT(reduced[i - 1].x, reduced[i].x);
    }
  }
  // Exact equality holds because the reduction keeps points as they were given, without averaging.
  EXPECT_EQ(keptLowest, lowest);
  EXPECT_EQ(keptHighest, highest);
}

TEST(PlotReductionTest, ABlankBreaksTheLineOnceAndFewPointsStayAsTheyAre) {
  // Over 100 columns each point has a column to itself and must come out once, though it is first,
  // last, lowest and highest there. The two neighbouring blanks become one, so five points give
  // four. The point at x = 1 lies on the plot's end and must still be kept.
  const std::vector<ChartPoint> points = {{0, 1}, {0.5, kNaN}, {0.6, kNaN}, {0.7, 2}, {1, 3}};
  const std::vector<ChartPoint> reduced = ReduceToColumns(points, 0, 1, 100);
  ASSERT_EQ(reduced.size(), 4u);
  EXPECT_EQ(reduced[0].y, 1);
  EXPECT_TRUE(std::isnan(reduced[1].y));
  EXPECT_EQ(reduced[2].y, 2);
  EXPECT_EQ(reduced[3].y, 3);
}

TEST(RocPictureTest, AMillionPointsBecomeAFewPerColumnOnTheRequestsAxes) {
  RocQuery request = AlongSnr();
  request.points.pfas = {10};
  request.points.snrDb.clear();
  for (int i = 0; i < 1'000'000; ++i) {
    // The last point is -40 + 999,999 * 4e-5 = -0.00004 dB, so the axis is rounded out to a tick
    // at 0. Each of the 800 columns gets about 1250 points.
    request.points.snrDb.push_back(-40 + i * 4e-5);
  }
  request.chart.width = 800;
  request.chart.height = 600;
  request.chart.yScale = ProbabilityScale::Normal;
  const ChartPicture picture =
      PictureOf(RocSeriesOf(request.points, request.chart), request.points, request.chart);
  EXPECT_EQ(picture.width, 800);
  EXPECT_EQ(picture.height, 600);
  EXPECT_EQ(picture.x.ticks.front().label, "-40");
  EXPECT_EQ(picture.x.ticks.back().label, "0");
  EXPECT_EQ(picture.y.ticks.back().label, "99.99");
  ASSERT_EQ(picture.lines.size(), 2u);
  EXPECT_FALSE(picture.lines[0].dashed);
  EXPECT_TRUE(picture.lines[1].dashed);
  for (const ChartLine& line : picture.lines) {
    // The extra one is the break where the window's curve turns blank at high d; the run of blanks
    // is kept as a single point.
    EXPECT_LE(line.points.size(), 4u * 800 + 1);
    EXPECT_GT(line.points.size(), 800u);
    for (const ChartPoint& point : line.points) {
      EXPECT_TRUE(std::isfinite(point.x));
      // A probability of 100 % has no finite quantile, so this relies on PositionOn holding it
      // just past the axis end. Only a blank may be NaN.
      EXPECT_TRUE(std::isnan(point.y) || std::isfinite(point.y));
    }
  }
  // Exact curves add no legend entry, so the pair has one between them.
  ASSERT_EQ(picture.legend.size(), 1u);
  EXPECT_EQ(picture.legend[0].label, "p(FA) 10 %");
}

TEST(RocPictureTest, AListOutOfOrderIsDrawnInOrderOfX) {
  RocQuery request = AlongSnr();
  request.points.pfas = {10};
  // PictureOf sorts each curve's points before reducing them, since the reduction needs them in
  // order of x.
  request.points.snrDb = {-10, -30, -20};
  const ChartPicture picture =
      PictureOf(RocSeriesOf(request.points, request.chart), request.points, request.chart);
  const std::vector<ChartPoint>& points = picture.lines[0].points;
  ASSERT_EQ(points.size(), 3u);
  // Positions on a linear axis are the values themselves, so they compare directly with the dB
  // given.
  EXPECT_EQ(points[0].x, -30);
  EXPECT_EQ(points[1].x, -20);
  EXPECT_EQ(points[2].x, -10);
  // y must move with its x: -30 was second in the list and now comes first.
  EXPECT_EQ(points[0].y, WindowPercent(10, IndexOf(1000, 10, -30)));
}

// The query alone says the file's kind, the size and the title; the points say the rest.
TEST(ChartQueryTest, GivesThePicturesFileSizeAndTitle) {
  // The default query leaves width and height for PictureOf to fill with kChartWidth and
  // kChartHeight, and its empty title keeps the one the series built.
  RocQuery request = AlongSnr();
  ChartPicture picture =
      PictureOf(RocSeriesOf(request.points, request.chart), request.points, request.chart);
  EXPECT_EQ(picture.file, ChartFile::Svg);
  EXPECT_EQ(picture.width, kChartWidth);
  EXPECT_EQ(picture.height, kChartHeight);
  EXPECT_EQ(picture.title, "p(Riv.) against Si/Ni, BW 1000 Hz, RC 10 s");
  EXPECT_EQ(picture.y.ticks.front().label, "0");

  request.chart = {ChartFile::Pdf, RocAxis::Snr, ProbabilityScale::Normal, "Sonar 3", 640, 480};
  picture = PictureOf(RocSeriesOf(request.points, request.chart), request.points, request.chart);
  EXPECT_EQ(picture.file, ChartFile::Pdf);
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 480);
  EXPECT_EQ(picture.title, "Sonar 3");
  // The first tick tells the y scales apart: 0.01 on the normal axis, 0 on the linear one.
  EXPECT_EQ(picture.y.ticks.front().label, "0.01");
  // Each line is reduced to the query's width, not the default.
  EXPECT_LE(picture.lines[0].points.size(), 4u * 640 + 1);
}

TEST(ChartQueryTest, CurvesAreCountedAlongTheAxisAsked) {
  PointGrid points;
  points.pfas = {1, 10};
  points.bws = {100, 1000, 10000};
  points.rcs = {1};
  points.snrDb = {-20, -10};
  // The input along x does not multiply the curves: Si/Ni is left out of the first product, p(FA)
  // of the second.
  EXPECT_EQ(RocCurveCount(points, RocAxis::Snr), 2u * 3 * 1);
  EXPECT_EQ(RocCurveCount(points, RocAxis::Pfa), 3u * 1 * 2);
  // Once d is given, curves along p(FA) are counted by d alone, and the BW, RC and Si/Ni still in
  // the grid are ignored.
  points.ds = {1, 4, 9, 16};
  EXPECT_EQ(RocCurveCount(points, RocAxis::Pfa), 4u);
  // The count is of pairs, so the series holds twice as many curves.
  EXPECT_EQ(RocSeriesOf(points, {ChartFile::Svg, RocAxis::Pfa, ProbabilityScale::Normal, "", 0, 0})
                .curves.size(),
            2u * 4);
}

}  // namespace
}  // namespace kalvestro
