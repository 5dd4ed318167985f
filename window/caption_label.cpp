#include "window/caption_label.h"

namespace kalvestro {

CaptionLabel::CaptionLabel(bool sizesToText, QWidget* parent)
    : QLabel(parent), sizesToText_(sizesToText) {
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void CaptionLabel::SetCaption(const QString& caption) {
  setText(caption);
  if (sizesToText_) {
    adjustSize();
  }
}

}  // namespace kalvestro
