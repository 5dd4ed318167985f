#pragma once

#include <QColor>
#include <QFont>
#include <QPen>
#include <QString>
#include <string>

#include "chart/chart_layout.h"

namespace kalvestro {

// The chart's colours, fonts, pens and texts in Qt's terms, from the layout's.

inline QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

inline QColor PaletteColour(std::size_t index) {
  return QColor(kChartPalette[index % kChartPalette.size()]);
}

// The application's font, at the layout's size.
QFont QtFont(const ChartFont& font);

QPen LinePen(QColor colour, double width, bool dashed);

// Where a text is drawn within its box: as the layout aligns it, its line centred up and down.
int QtAlignment(TextAlign align);

}  // namespace kalvestro
