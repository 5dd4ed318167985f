#pragma once

#include <QImage>

namespace kalvestro {

// The window as the README shows it: on a 1280 x 1024 screen, after the typical use (p(FA) 10 %,
// BW 1000, RC 10, Si/Ni -20 dB, then q, d and p(Riv.) calculated), the focus left on Command1.
QImage RenderTypicalUse();

}  // namespace kalvestro
