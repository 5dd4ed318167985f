#pragma once

#include <QFontMetricsF>
#include <QPaintDevice>
#include <utility>
#include <vector>

#include "chart/chart_layout.h"
#include "chart/chart_picture.h"

namespace kalvestro {

// The chart's texts measured with Qt's fonts on a device, each font's metrics made once.
class QtMeasures {
 public:
  explicit QtMeasures(const QPaintDevice& device) : device_(device) {}
  TextMeasuring Measuring();

 private:
  const QFontMetricsF& Of(const ChartFont& font);

  const QPaintDevice& device_;
  std::vector<std::pair<ChartFont, QFontMetricsF>> fonts_;
};

// Paints the picture onto a device of picture.width by picture.height units: the title, the
// plot with its axes and lines, and the legend below it. False when the painting could not be
// finished.
bool PaintChart(const ChartPicture& picture, QPaintDevice& device);

}  // namespace kalvestro
