#pragma once

#include <QImage>
#include <QSize>

#include "window/picture_drawing.h"

namespace kalvestro {

// The submarine, a blue outline on a light cyan ground, drawn straight into pixels (no image file,
// no image plugin): scaled to fit size and centred in it.
QImage DrawSubmarine(QSize size);

inline constexpr PictureDrawing kSubmarine = {&DrawSubmarine, 142, 78};

}  // namespace kalvestro
