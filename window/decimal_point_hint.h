#pragma once

#include <QPointer>

#include "window/notification.h"

class QLineEdit;

namespace kalvestro {

inline constexpr const char* kDecimalPointHint = "il separatore decimale è il punto '.'";

// Says, at once and without a dialog, why a typed comma did not land: a hint just below the entry,
// a notification that a screen reader announces as it shows and the entry's description while it
// stands, gone at the next key or when the entry loses the focus. Hidden until then, it changes
// nothing the window shows.
class DecimalPointHint : public Notification {
  Q_OBJECT

 public:
  // On the surface that holds the entries, so that it scrolls with them.
  explicit DecimalPointHint(QWidget* surface);

  // What reached entry and what its handler discarded: the hint for a comma, none for the rest.
  void Answer(QLineEdit* entry, const QString& discarded);

 private:
  void ShowBelow(QLineEdit* entry);
  void Dismiss();

  QPointer<QLineEdit> entry_;
};

}  // namespace kalvestro
