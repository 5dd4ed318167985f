#pragma once

#include <QPainter>

#include "chart/chart_layout.h"

namespace kalvestro {

// The legend where the layout put it: each block's strokes and lines of text.
void DrawLegend(QPainter& painter, const ChartLayout& layout);

}  // namespace kalvestro
