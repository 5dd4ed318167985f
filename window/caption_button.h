#pragma once

#include <QPushButton>

namespace kalvestro {

// A push button whose caption wraps onto centred lines when it is wider than the button, so that
// no caption is clipped.
class CaptionButton : public QPushButton {
  Q_OBJECT

 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace kalvestro
