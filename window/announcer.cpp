#include "window/announcer.h"

namespace kalvestro {

Announcer* Announcer::Of(QWidget* control) {
  auto* announcer = control->findChild<Announcer*>({}, Qt::FindDirectChildrenOnly);
  return announcer != nullptr ? announcer : new Announcer(control);
}

Announcer::Announcer(QWidget* control) : Notification({}, control) {
  setObjectName("Announcer");
  // Nothing to paint, should it ever be.
  setGeometry(0, 0, 0, 0);
  hide();
}

// A screen reader reads the text once told the notification shows; hidden again, it stays out of
// a flat review and off the screen.
void Announcer::Announce(const QString& text) {
  setText(text);
  show();
  hide();
}

}  // namespace kalvestro
