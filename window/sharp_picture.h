#pragma once

#include <QLabel>
#include <QPixmap>

#include "window/picture_drawing.h"

namespace kalvestro {

// A bordered picture the program draws, shown at its own size; on screens of 1.5 device pixels a
// logical pixel and denser it shows the drawing made at twice the size, so it stays sharp.
class SharpPicture : public QLabel {
  Q_OBJECT

 public:
  SharpPicture(const PictureDrawing& drawing, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const PictureDrawing& drawing_;
  QPixmap twice_;  // drawn when first needed
};

}  // namespace kalvestro
