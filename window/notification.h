#pragma once

#include <QLabel>

namespace kalvestro {

// A label a screen reader speaks as it shows: told as a notification, named by its text. A plain
// label it would only show, and the change of one's text it would not speak either.
class Notification : public QLabel {
  Q_OBJECT

 public:
  Notification(const QString& text, QWidget* parent);
};

}  // namespace kalvestro
