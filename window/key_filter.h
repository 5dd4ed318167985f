#pragma once

#include <QHash>
#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>

class QKeyEvent;
class QLineEdit;

namespace kalvestro {

// The character code a key press types, as the entry handlers see it: Ctrl with a letter gives its
// control code, Backspace 8, Enter 13, Escape 27, a character above 255 an out-of-range code.
// Empty for keys that type nothing (arrows, Home, End, Delete, Tab, function keys).
std::optional<std::int16_t> TypedCode(const QKeyEvent& event);

// Hands each character typed into a watched entry to that entry's handler, and drops the key press
// when the handler sets the code to 0. A backspace code typed by another key (Ctrl+H) deletes as
// Backspace does. An input method's committed text is typed too: each of its characters passes the
// handler, and only the admitted ones land. Pastes (the context menu, Shift+Insert, a drop) are not
// typed and pass unfiltered.
class KeyFilter : public QObject {
  Q_OBJECT

 public:
  using Handler = std::function<void(std::int16_t& keyAscii)>;

  explicit KeyFilter(QObject* parent);

  void Watch(QLineEdit* entry, Handler handler);

 signals:
  // After each key press (but a lone modifier's) and each text an input method commits or composes
  // in a watched entry: the characters its handler discarded, if any.
  void Filtered(QLineEdit* entry, const QString& discarded);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QHash<QLineEdit*, Handler> handlers_;
};

}  // namespace kalvestro
