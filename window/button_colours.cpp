#include "window/button_colours.h"

#include <QPushButton>

#include "window/announcer.h"
#include "window/units.h"

namespace kalvestro {
namespace {

// What the red back colour shows, for a screen reader.
constexpr const char* kBusyDescription = "in calcolo";

void DescribeState(QPushButton* button, bool busy) {
  const QString description = busy ? kBusyDescription : "";
  // Setting the description sends its change event even when it stays the same.
  if (button->accessibleDescription() != description) {
    button->setAccessibleDescription(description);
  }
}

}  // namespace

void SetBackColour(QPushButton* button, std::uint32_t bbggrr) {
  QPalette palette = button->palette();
  palette.setColor(QPalette::Button, QColor(FromBgrColour(bbggrr)));
  button->setPalette(palette);
  DescribeState(button, bbggrr == kBusyColour);
}

// Qt 6.4 tells a description change with the object where the text belongs, and Orca 43 speaks
// nothing of it: the state is spoken as an announcement.
void AnnounceState(QPushButton* button) {
  const QString description = button->accessibleDescription();
  if (description.isEmpty()) {
    return;
  }
  Announcer::Of(button)->Announce(description);
}

bool HasBackColour(const QPushButton* button, std::uint32_t bbggrr) {
  return button->palette().color(QPalette::Button) == QColor(FromBgrColour(bbggrr));
}

}  // namespace kalvestro
