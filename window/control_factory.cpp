#include "window/control_factory.h"

#include <QFontDatabase>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "window/button_colours.h"
#include "window/caption_button.h"
#include "window/caption_label.h"
#include "window/control_table.h"
#include "window/shape_outline.h"
#include "window/sharp_picture.h"
#include "window/units.h"

namespace kalvestro {
namespace {

constexpr std::uint32_t kBlack = 0x00000000;
constexpr auto kBorderedBox = QFrame::StyledPanel | QFrame::Sunken;
// Where MS Sans Serif is missing, fonts of similar widths before wider ones.
const QStringList kFontSubstitutes = {"Liberation Sans", "Arimo", "Nimbus Sans", "DejaVu Sans"};

// Font families are listed as "Family [Foundry]" where several foundries make one.
bool IsInstalled(const QStringList& installed, const QString& family) {
  return std::any_of(installed.begin(), installed.end(), [&family](const QString& name) {
    return name.compare(family, Qt::CaseInsensitive) == 0 ||
           name.startsWith(family + QStringLiteral(" ["), Qt::CaseInsensitive);
  });
}

// The window's family and its substitutes, from the first installed one on. A font that names a
// missing family first is matched only after a search of every font for its stand-ins; named
// from the family it gets, it is matched at once, with the same stand-ins for missing glyphs.
QStringList InstalledFamiliesFirst() {
  const QStringList wanted = QStringList{kFontFamily} + kFontSubstitutes;
  const QStringList installed = QFontDatabase::families();
  for (qsizetype i = 0; i < wanted.size(); ++i) {
    if (IsInstalled(installed, wanted[i])) {
      return wanted.mid(i);
    }
  }
  return wanted;
}

QWidget* MakeGraphicalButton(const ControlRow& row, QWidget* parent, QStyle* buttonStyle) {
  auto* button = new CaptionButton(row.caption, parent);
  button->setStyle(buttonStyle);
  return button;
}

QWidget* MakePicture(const ControlRow& row, QWidget* parent) {
  auto* picture = new SharpPicture(*row.image, parent);
  picture->setFrameStyle(kBorderedBox);
  return picture;
}

QWidget* MakeBox(QWidget* parent) {
  auto* box = new QFrame(parent);
  box->setFrameStyle(kBorderedBox);
  return box;
}

QWidget* MakeWidget(const ControlRow& row, QWidget* parent, QStyle* buttonStyle) {
  const QColor foreColour(FromBgrColour(row.foreColour.value_or(kBlack)));
  switch (row.kind) {
    case ControlKind::Label:
      return new CaptionLabel(row.sizing == Sizing::ToText, parent);
    case ControlKind::Entry:
      return new QLineEdit(parent);
    case ControlKind::GraphicalButton:
      return MakeGraphicalButton(row, parent, buttonStyle);
    case ControlKind::Button:
      return new CaptionButton(row.caption, parent);
    case ControlKind::Rectangle:
      return new ShapeOutline(false, foreColour, row.lineWidth, parent);
    case ControlKind::RoundedRectangle:
      return new ShapeOutline(true, foreColour, row.lineWidth, parent);
    case ControlKind::PictureBox:
      return MakeBox(parent);
    case ControlKind::Picture:
      return MakePicture(row, parent);
  }
  return nullptr;
}

void ApplyColours(const ControlRow& row, QWidget* widget) {
  if (row.foreColour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, QColor(FromBgrColour(*row.foreColour)));
    widget->setPalette(palette);
  }
  if (auto* button = qobject_cast<QPushButton*>(widget); button && row.backColour) {
    SetBackColour(button, *row.backColour);
  }
}

}  // namespace

QFont ControlFont(double points) {
  // The fonts installed are looked up once, not for every control.
  static const QStringList families = InstalledFamiliesFirst();
  QFont font;
  font.setFamilies(families);
  font.setBold(true);
  font.setPointSizeF(points > 0 ? points : kFormFontPoints);
  return font;
}

QWidget* CreateControl(const ControlRow& row, QWidget* parent, QStyle* buttonStyle) {
  QWidget* widget = MakeWidget(row, parent, buttonStyle);
  widget->setObjectName(row.name);
  widget->setFont(ControlFont(row.fontPoints));
  ApplyColours(row, widget);
  widget->setGeometry(TwipsToPixels(row.left), TwipsToPixels(row.top), TwipsToPixels(row.width),
                      TwipsToPixels(row.height));
  widget->setFocusPolicy(row.focusOrder == kNoFocus ? Qt::NoFocus : Qt::StrongFocus);
  if (row.accessibleName != nullptr) {
    widget->setAccessibleName(row.accessibleName);
  }
  if (auto* label = qobject_cast<CaptionLabel*>(widget)) {
    label->SetCaption(row.caption);
    if (row.accessibleName != nullptr) {
      label->SpeakAs(row.accessibleName);
    }
  }
  if (qobject_cast<ShapeOutline*>(widget) != nullptr) {
    // Outlines lie beneath every other control, as frames drawn on the window itself.
    widget->lower();
  }
  return widget;
}

}  // namespace kalvestro
