/*
 * Paints the label's pixmap on ordinary screens and a cached double-size drawing on dense ones,
 * choosing anew at each paint.
 */
#include "window/sharp_picture.h"

#include <QImage>
#include <QPainter>

namespace kalvestro {
namespace {

constexpr qreal kDenseFrom = 1.5;
constexpr int kTwice = 2;

}  // namespace

SharpPicture::SharpPicture(const PictureDrawing& drawing, QWidget* parent)
    : QLabel(parent), drawing_(drawing) {
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setPixmap(QPixmap::fromImage(drawing_.draw(QSize(drawing_.width, drawing_.height))));
}

void SharpPicture::paintEvent(QPaintEvent* event) {
  if (devicePixelRatioF() < kDenseFrom) {
    QLabel::paintEvent(event);
    return;
  }
  if (twice_.isNull()) {
    twice_ = QPixmap::fromImage(drawing_.draw(QSize(drawing_.width, drawing_.height) * kTwice));
    // A 142 by 78 drawing, 284 by 156 pixels here, still covers 142 by 78 logical pixels.
    twice_.setDevicePixelRatio(kTwice);
  }
  QPainter painter(this);
  // QLabel's own painting is bypassed on this path, so the border is drawn here.
  drawFrame(&painter);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(contentsRect().topLeft(), twice_);
}

}  // namespace kalvestro
