/*
 * Thins a curve to what its pixel columns can show: each run of neighbouring points in one column
 * leaves at most its first, lowest, highest and last, in their original order. Peaks and the joins
 * between columns therefore survive.
 */
#include "chart/plot_reduction.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kalvestro {

namespace {

class PixelColumns {
 public:
  PixelColumns(double from, double to, std::size_t count)
      : from_(from), scale_(static_cast<double>(count) / (to - from)), last_(count - 1) {}

  // From 0 to 10 in 5 columns, 3 falls in column 1, and 10 in the last, 4. Negative results are
  // caught before the cast, which could not hold them.
  std::size_t Of(double x) const {
    const double column = std::floor((x - from_) * scale_);
    return column <= 0 ? 0 : std::min(last_, static_cast<std::size_t>(column));
  }

 private:
  double from_;
  double scale_;
  std::size_t last_;
};

}  // namespace

std::vector<ChartPoint> ReduceToColumns(std::span<const ChartPoint> points, double from, double to,
                                        std::size_t columns) {
  const PixelColumns column(from, to, std::max<std::size_t>(columns, 1));
  std::vector<ChartPoint> reduced;
  std::size_t i = 0;
  while (i < points.size()) {
    if (std::isnan(points[i].y)) {
      // Leading gaps are dropped and repeated ones become one.
      if (!reduced.empty() && !std::isnan(reduced.back().y)) {
        reduced.push_back(points[i]);
      }
      ++i;
      continue;
    }
    const std::size_t here = column.Of(points[i].x);
    std::size_t lowest = i;
    std::size_t highest = i;
    std::size_t end = i + 1;
    for (; end < points.size() && !std::isnan(points[end].y) && column.Of(points[end].x) == here;
         ++end) {
      lowest = points[end].y < points[lowest].y ? end : lowest;
      highest = points[end].y > points[highest].y ? end : highest;
    }
    std::array<std::size_t, 4> kept = {i, lowest, highest, end - 1};
    // Sorting restores curve order and puts repeats side by side: 4, 7, 5, 9 becomes 4, 5, 7, 9,
    // and a lone point is kept once.
    std::sort(kept.begin(), kept.end());
    for (std::size_t k = 0; k < kept.size(); ++k) {
      if (k == 0 || kept[k] != kept[k - 1]) {
        reduced.push_back(points[kept[k]]);
      }
    }
    i = end;
  }
  return reduced;
}

}  // namespace kalvestro
