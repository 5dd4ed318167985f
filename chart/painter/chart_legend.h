#pragma once

#include <QFontMetricsF>
#include <QPainter>
#include <vector>

#include "chart/chart_picture.h"
#include "chart/painter/chart_style.h"

namespace kalvestro {

// One block of the legend: its strokes, at the middle of its text's first line, and its text,
// wrapped to the box it has.
struct LegendItem {
  enum class Strokes { Solid, Dashed, Both };
  Strokes strokes;
  QColor colour;
  QColor ink;
  QPointF strokesAt;  // the left end
  QRectF textBox;
  QString text;
};

// The legend below the plot: first the note on what solid and dashed stand for, then the
// entries in as many columns as their labels allow. Where a text is too long for the width it
// wraps at its spaces; whole is false when a word is still too long.
struct LegendLayout {
  std::vector<LegendItem> items;  // placed from the legend's top left corner
  double height = 0;
  double stroke = 0;
  bool whole = true;
};

LegendLayout LayLegendOut(const ChartPicture& picture, const QFontMetricsF& metrics, double width);

void DrawLegend(QPainter& painter, const LegendLayout& layout, const Fonts& fonts, QPointF at);

}  // namespace kalvestro
