#pragma once

#include <QPalette>

namespace kalvestro {

// The window's own colours: those of Qt's standard light palette on a desktop with no theme,
// written out here, since Qt's own standard palette follows the desktop's theme, dark ones
// included. The window's fixed colours were chosen for this light ground.
QPalette LightPalette();

}  // namespace kalvestro
