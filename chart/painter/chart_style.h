#pragma once

#include <QColor>
#include <QFont>
#include <QPen>
#include <QString>
#include <array>
#include <string>

#include "chart/chart_picture.h"

namespace kalvestro {

// The chart's palette, as the page draws it too.
inline constexpr const std::array<QRgb, kChartColours>& kPalette = kChartPalette;

inline constexpr QRgb kInk = 0x222222;
inline constexpr QRgb kGrid = 0xDDDDDD;
inline constexpr QRgb kNoteInk = 0x555555;
inline constexpr double kTextSize = 15;  // at the default 1200 by 800, scaled with the picture
inline constexpr double kLineWidth = 2.5;
inline constexpr double kStroke = 30;  // a legend stroke's length beside text of kTextSize

// The chart's two fonts, and the scale of the picture against the default size.
struct Fonts {
  QFont text;
  QFont title;
  double scale;
};

Fonts FontsFor(const ChartPicture& picture);

inline QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

inline QColor PaletteColour(std::size_t index) {
  return QColor(kPalette[index % kPalette.size()]);
}

inline QPen LinePen(QColor colour, double width, bool dashed) {
  return QPen(colour, width, dashed ? Qt::DashLine : Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
}

// A curve's line width on the picture.
inline double LineWidth(const Fonts& fonts) {
  return std::max(1.0, kLineWidth * fonts.scale);
}

}  // namespace kalvestro
