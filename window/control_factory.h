#pragma once

#include <QFont>

class QStyle;
class QWidget;

namespace kalvestro {

struct ControlRow;

// The bold face of every control at the given size; 0 is the window's size.
QFont ControlFont(double points);

// Builds the control a row describes, as a child of parent. Graphical buttons take buttonStyle,
// one that paints their back colour.
QWidget* CreateControl(const ControlRow& row, QWidget* parent, QStyle* buttonStyle);

}  // namespace kalvestro
