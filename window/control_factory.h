#pragma once

class QStyle;
class QWidget;

namespace kalvestro {

struct ControlRow;

// Builds the control a row describes, as a child of parent. Graphical buttons take buttonStyle,
// one that paints their back colour.
QWidget* CreateControl(const ControlRow& row, QWidget* parent, QStyle* buttonStyle);

}  // namespace kalvestro
