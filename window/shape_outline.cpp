#include "window/shape_outline.h"

#include <QPainter>
#include <algorithm>

namespace kalvestro {
namespace {

// Corner radius of a rounded rectangle, as a fraction of its shorter side.
constexpr qreal kCornerFraction = 0.1;

}  // namespace

ShapeOutline::ShapeOutline(bool rounded, QColor colour, int lineWidth, QWidget* parent)
    : QWidget(parent), rounded_(rounded), colour_(colour), lineWidth_(lineWidth) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

void ShapeOutline::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(colour_, lineWidth_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.setBrush(Qt::NoBrush);
  // A pen is centred on its path: inset by half its width to keep the whole line inside.
  const qreal inset = lineWidth_ / 2.0;
  const QRectF outline = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
  if (rounded_) {
    const qreal radius = std::min(outline.width(), outline.height()) * kCornerFraction;
    painter.drawRoundedRect(outline, radius, radius);
  } else {
    painter.drawRect(outline);
  }
}

}  // namespace kalvestro
