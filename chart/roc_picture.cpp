// From a ROC's series to the picture the painter draws: the axes' scales and ends, each curve
// placed on them and reduced to the chart's width, the legend.

#include "chart/roc_picture.h"

#include <algorithm>

#include "chart/chart_axes.h"
#include "chart/plot_reduction.h"

namespace kalvestro {

namespace {

// The ends of a normal-probability axis: its outer ticks, and along p(FA) the largest p(FA) the
// search takes, rounded up to a tick.
constexpr double kLowestPercent = 0.01;
constexpr double kHighestPercent = 99.99;
constexpr double kHighestPfaPercent = 50;
constexpr const char* kSolidMeans = "the window's p(Riv.)";
constexpr const char* kDashedMeans = "the exact theory's p(D) at the exact threshold";

AxisScale XScale(const PointGrid& points, RocAxis along, const std::string& title) {
  if (along == RocAxis::Pfa) {
    const double lowest = *std::min_element(points.pfas.begin(), points.pfas.end());
    return NormalScale(std::min(kLowestPercent, lowest), kHighestPfaPercent, title);
  }
  const auto [min, max] = std::minmax_element(points.snrDb.begin(), points.snrDb.end());
  return LinearScale(*min, *max, title).value();
}

AxisScale YScale(ProbabilityScale scale, const std::string& title) {
  if (scale == ProbabilityScale::Normal) {
    return NormalScale(kLowestPercent, kHighestPercent, title);
  }
  return LinearScale(0, 100, title).value();
}

ChartLine LineOf(const RocCurve& curve, const AxisScale& x, const AxisScale& y,
                 std::size_t columns) {
  std::vector<ChartPoint> points;
  points.reserve(curve.x.size());
  for (std::size_t i = 0; i < curve.x.size(); ++i) {
    points.push_back({PositionOn(x, curve.x[i]), PositionOn(y, curve.y[i])});
  }
  const auto byX = [](const ChartPoint& a, const ChartPoint& b) { return a.x < b.x; };
  if (!std::is_sorted(points.begin(), points.end(), byX)) {
    std::stable_sort(points.begin(), points.end(), byX);
  }
  return {curve.colour, curve.exact, ReduceToColumns(points, x.axis.from, x.axis.to, columns)};
}

}  // namespace

bool FitsChartAxis(double min, double max) {
  return LinearScale(min, max, {}).has_value();
}

ChartPicture PictureOf(const RocSeries& series, const PointGrid& points, const ChartQuery& chart) {
  ChartPicture picture;
  picture.file = chart.file;
  picture.width = chart.width > 0 ? chart.width : kChartWidth;
  picture.height = chart.height > 0 ? chart.height : kChartHeight;
  picture.title = series.title;
  picture.solidMeans = kSolidMeans;
  picture.dashedMeans = kDashedMeans;
  const AxisScale x = XScale(points, chart.x, series.xTitle);
  const AxisScale y = YScale(chart.yScale, series.yTitle);
  picture.x = x.axis;
  picture.y = y.axis;
  const auto columns = static_cast<std::size_t>(picture.width);
  for (const RocCurve& curve : series.curves) {
    picture.lines.push_back(LineOf(curve, x, y, columns));
    if (!curve.exact) {
      picture.legend.push_back({curve.label, curve.colour});
    }
  }
  return picture;
}

}  // namespace kalvestro
