#pragma once

#include "window/notification.h"

namespace kalvestro {

// Has a screen reader speak a text that the window does not show: a notification shown and hidden
// again at once, before anything is painted. Each control that speaks has its own, so that an
// announcement a screen reader has yet to read is not overwritten by another control's.
class Announcer : public Notification {
  Q_OBJECT

 public:
  // The control's announcer, made at its first announcement.
  static Announcer* Of(QWidget* control);

  void Announce(const QString& text);

 private:
  explicit Announcer(QWidget* control);
};

}  // namespace kalvestro
