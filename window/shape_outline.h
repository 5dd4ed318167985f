#pragma once

#include <QColor>
#include <QWidget>

namespace kalvestro {

// The outline of a rectangle or rounded rectangle, drawn inside the widget's bounds; the inside
// stays transparent and lets mouse events through to what lies beneath.
class ShapeOutline : public QWidget {
  Q_OBJECT

 public:
  ShapeOutline(bool rounded, QColor colour, int lineWidth, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool rounded_;
  QColor colour_;
  int lineWidth_;
};

}  // namespace kalvestro
