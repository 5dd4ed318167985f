#include "window/button_colours.h"

#include <QPushButton>

#include "window/vb_units.h"

namespace kalvestro {

void SetBackColour(QPushButton* button, std::uint32_t bbggrr) {
  QPalette palette = button->palette();
  palette.setColor(QPalette::Button, QColor(FromVbColour(bbggrr)));
  button->setPalette(palette);
}

bool HasBackColour(const QPushButton* button, std::uint32_t bbggrr) {
  return button->palette().color(QPalette::Button) == QColor(FromVbColour(bbggrr));
}

}  // namespace kalvestro
