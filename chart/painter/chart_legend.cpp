/*
 * Draws each block at the layout's own coordinates, leaving the painter's font and pen changed for
 * whoever draws next.
 */
#include "chart/painter/chart_legend.h"

#include "chart/painter/chart_style.h"

namespace kalvestro {

void DrawLegend(QPainter& painter, const ChartLayout& layout) {
  painter.setFont(QtFont(layout.text));
  for (const LegendBlock& block : layout.legend) {
    const QColor colour = block.note ? QColor(kChartNoteInk) : PaletteColour(block.colour);
    for (const LegendStroke& stroke : block.strokes) {
      painter.setPen(LinePen(colour, layout.lineWidth, stroke.dashed));
      painter.drawLine(QPointF(stroke.x, stroke.y), QPointF(stroke.toX, stroke.y));
    }
    // The pen still has the last stroke's width and dashes; text gets its own, so an entry's label
    // is in ink while its strokes keep the palette colour.
    painter.setPen(block.note ? colour : QColor(kChartInk));
    for (const ChartText& line : block.lines) {
      const ChartBox& box = line.box;
      painter.drawText(QRectF(box.left, box.top, box.width, box.height), QtAlignment(line.align),
                       Text(line.text));
    }
  }
}

}  // namespace kalvestro
