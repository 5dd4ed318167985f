#pragma once

class QImage;
class QSize;

namespace kalvestro {

// A picture the program draws itself: the drawing, scaled to fit any size, and its own size in
// logical pixels.
struct PictureDrawing {
  QImage (*draw)(QSize size);
  int width;
  int height;
};

}  // namespace kalvestro
