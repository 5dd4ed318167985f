#pragma once

#include <string>
#include <vector>

#include "analysis/point_grid.h"
#include "chart/chart_query.h"

namespace kalvestro {

// One curve of a ROC chart, in the units a user reads: x in dB (Si/Ni) or percent (p(FA)), y in
// percent, NaN where the window leaves p(Riv.) blank.
struct RocCurve {
  std::string label;
  std::size_t colour = 0;  // the window's curve and its exact theory share one
  bool exact = false;      // the exact theory, drawn dashed; otherwise the window's numbers, solid
  std::vector<double> x;
  std::vector<double> y;
};

struct RocSeries {
  std::string title;
  std::string xTitle;
  std::string yTitle;
  // For each colour, the window's curve, then its exact theory.
  std::vector<RocCurve> curves;
};

// What the roc command plots. Along Si/Ni: a curve per p(FA) (and BW and RC), p(Riv.) from the
// sweep of its detection indices. Along p(FA): a curve per d (or BW, RC and Si/Ni), p(Riv.) at the
// window's q for each p(FA). Each beside its exact theory, p(D) at the exact threshold.
// The query's title, when it gives one, replaces the series' own.
RocSeries RocSeriesOf(const PointGrid& points, const ChartQuery& chart);

// How many curves of each kind the points draw along x.
std::size_t RocCurveCount(const PointGrid& points, RocAxis x);

}  // namespace kalvestro
