#include "window/button_colours.h"

#include <QPushButton>

#include "window/units.h"

namespace kalvestro {

void SetBackColour(QPushButton* button, std::uint32_t bbggrr) {
  QPalette palette = button->palette();
  palette.setColor(QPalette::Button, QColor(FromBgrColour(bbggrr)));
  button->setPalette(palette);
}

bool HasBackColour(const QPushButton* button, std::uint32_t bbggrr) {
  return button->palette().color(QPalette::Button) == QColor(FromBgrColour(bbggrr));
}

}  // namespace kalvestro
