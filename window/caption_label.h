#pragma once

#include <QLabel>

namespace kalvestro {

// A label that, when it sizes to its text, takes the size of every new caption.
class CaptionLabel : public QLabel {
  Q_OBJECT

 public:
  CaptionLabel(bool sizesToText, QWidget* parent);

  void SetCaption(const QString& caption);

 private:
  bool sizesToText_;
};

}  // namespace kalvestro
