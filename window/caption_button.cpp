#include "window/caption_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace kalvestro {
namespace {

// A wrapped caption keeps a parenthesised group on one line: "( q )" never splits.
QString KeepGroupsTogether(QString caption) {
  int depth = 0;
  for (QChar& c : caption) {
    depth += c == u'(' ? 1 : c == u')' ? -1 : 0;
    if (depth > 0 && c == u' ') {
      c = QChar::Nbsp;
    }
  }
  return caption;
}

}  // namespace

void CaptionButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString caption = KeepGroupsTogether(option.text);
  option.text.clear();
  painter.drawControl(QStyle::CE_PushButton, option);
  const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  painter.drawItemText(contents, Qt::AlignCenter | Qt::TextWordWrap, palette(), isEnabled(),
                       caption, QPalette::ButtonText);
}

}  // namespace kalvestro
