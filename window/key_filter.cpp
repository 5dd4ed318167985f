#include "window/key_filter.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace kalvestro {
namespace {

constexpr std::int16_t kBackspaceCode = 8;
constexpr std::int16_t kEnterCode = 13;
constexpr std::int16_t kEscapeCode = 27;
constexpr std::int16_t kUntypableCode = -1;
constexpr char16_t kHighestTypedCode = 255;
constexpr char16_t kFirstPrintable = 0x20;
constexpr char16_t kDeleteCharacter = 0x7F;

// Ctrl with a letter types the letter's control code, whatever text the platform reports.
std::optional<std::int16_t> ControlCode(const QKeyEvent& event) {
  const Qt::KeyboardModifiers chord = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier);
  if (chord != Qt::ControlModifier || event.key() < Qt::Key_A || event.key() > Qt::Key_Z) {
    return std::nullopt;
  }
  return static_cast<std::int16_t>(event.key() - Qt::Key_A + 1);
}

std::optional<std::int16_t> EditingKeyCode(int key) {
  switch (key) {
    case Qt::Key_Backspace:
      return kBackspaceCode;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return kEnterCode;
    case Qt::Key_Escape:
      return kEscapeCode;
    default:
      return std::nullopt;
  }
}

// The code of one character; a control character types nothing.
std::optional<std::int16_t> CharacterCode(QChar character) {
  if (character < kFirstPrintable || character == kDeleteCharacter) {
    return std::nullopt;
  }
  if (character.unicode() > kHighestTypedCode) {
    return kUntypableCode;
  }
  return static_cast<std::int16_t>(character.unicode());
}

std::optional<std::int16_t> TextCode(const QString& text) {
  if (text.isEmpty()) {
    return std::nullopt;
  }
  const auto code = CharacterCode(text.front());
  return code && text.size() > 1 ? kUntypableCode : code;
}

// Shift, Ctrl, Alt, AltGr, the Super and lock keys pressed alone, as before a chord.
bool IsLoneModifier(int key) {
  return (key >= Qt::Key_Shift && key <= Qt::Key_ScrollLock) || key == Qt::Key_AltGr ||
         key == Qt::Key_Super_L || key == Qt::Key_Super_R;
}

// Whether the key press is dropped; the character it typed goes to discarded when the handler
// discards it.
bool FilterKeyPress(QLineEdit* entry, const KeyFilter::Handler& handler, const QKeyEvent& event,
                    QString& discarded) {
  const auto code = TypedCode(event);
  if (!code) {
    return false;
  }
  std::int16_t keyAscii = *code;
  handler(keyAscii);
  if (keyAscii == kBackspaceCode && event.key() != Qt::Key_Backspace) {
    entry->backspace();
    return true;
  }
  if (keyAscii == 0) {
    discarded = *code == kUntypableCode ? event.text() : QString(QChar(*code));
  }
  return keyAscii == 0;
}

// Keeps the characters of the committed text that the handler admits, and returns the others; the
// composition still showing and the replaced range stay as the input method sent them.
QString FilterCommit(const KeyFilter::Handler& handler, QInputMethodEvent& event) {
  QString admitted;
  QString discarded;
  for (const QChar character : event.commitString()) {
    const auto code = CharacterCode(character);
    if (!code) {
      continue;
    }
    std::int16_t keyAscii = *code;
    handler(keyAscii);
    (keyAscii != 0 ? admitted : discarded) += character;
  }
  event.setCommitString(admitted, event.replacementStart(), event.replacementLength());
  return discarded;
}

}  // namespace

std::optional<std::int16_t> TypedCode(const QKeyEvent& event) {
  if (const auto control = ControlCode(event)) {
    return control;
  }
  if (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab) {
    return std::nullopt;
  }
  if (const auto editing = EditingKeyCode(event.key())) {
    return editing;
  }
  return TextCode(event.text());
}

KeyFilter::KeyFilter(QObject* parent) : QObject(parent) {}

void KeyFilter::Watch(QLineEdit* entry, Handler handler) {
  handlers_.insert(entry, std::move(handler));
  entry->installEventFilter(this);
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::InputMethod) {
    return false;
  }
  const auto handler = handlers_.constFind(qobject_cast<QLineEdit*>(watched));
  if (handler == handlers_.cend()) {
    return false;
  }
  QLineEdit* entry = handler.key();
  if (event->type() == QEvent::InputMethod) {
    auto& input = static_cast<QInputMethodEvent&>(*event);
    // One that neither commits nor composes is the input method's own bookkeeping, not typing.
    const bool typing = !input.commitString().isEmpty() || !input.preeditString().isEmpty();
    const QString discarded = FilterCommit(*handler, input);
    if (typing) {
      emit Filtered(entry, discarded);
    }
    return false;
  }
  const auto& keyPress = static_cast<const QKeyEvent&>(*event);
  QString discarded;
  const bool dropped = FilterKeyPress(entry, *handler, keyPress, discarded);
  if (!IsLoneModifier(keyPress.key())) {
    emit Filtered(entry, discarded);
  }
  return dropped;
}

}  // namespace kalvestro
