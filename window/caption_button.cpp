/*
 * Draws a push button whose caption can wrap, and clicks it on Return or Enter. Painting is split
 * in two: the style draws the button without its text, then the caption is written over the
 * contents rectangle with word wrap.
 */
#include "window/caption_button.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace kalvestro {
namespace {

// A wrapped caption keeps a parenthesised group on one line: "( q )" never splits.
QString KeepGroupsTogether(QString caption) {
  // Counts open parentheses; spaces inside them become non-breaking. In "a ( q )" the space after
  // "a" can still break, the two around "q" cannot.
  int depth = 0;
  for (QChar& c : caption) {
    depth += c == u'(' ? 1 : c == u')' ? -1 : 0;
    if (depth > 0 && c == u' ') {
      c = QChar::Nbsp;
    }
  }
  return caption;
}

bool IsReturnOrEnter(const QKeyEvent& event) {
  // Keypad Enter arrives with the keypad modifier, so that one is masked out; with another
  // modifier left, such as Ctrl, the key does not press.
  const Qt::KeyboardModifiers chord = event.modifiers() & ~Qt::KeypadModifier;
  return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) && chord == Qt::NoModifier;
}

}  // namespace

// A held key presses once, as a held Space does.
void CaptionButton::keyPressEvent(QKeyEvent* event) {
  if (IsReturnOrEnter(*event)) {
    if (!event->isAutoRepeat()) {
      click();
    }
    // Repeats are accepted without a click, so they go neither to the base class nor up to the
    // parent.
    event->accept();
    return;
  }
  QPushButton::keyPressEvent(event);
}

void CaptionButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString caption = KeepGroupsTogether(option.text);
  // Must come before the style draws, or the caption would appear twice, once unwrapped.
  option.text.clear();
  painter.drawControl(QStyle::CE_PushButton, option);
  const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  painter.drawItemText(contents, Qt::AlignCenter | Qt::TextWordWrap, palette(), isEnabled(),
                       caption, QPalette::ButtonText);
}

}  // namespace kalvestro
