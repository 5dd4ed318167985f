#pragma once

#include <QPushButton>

namespace kalvestro {

// A push button whose caption wraps onto centred lines when it is wider than the button, so that
// no caption is clipped. Return and Enter press it as Space does, though it is no default button.
class CaptionButton : public QPushButton {
  Q_OBJECT

 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace kalvestro
