#include "window/decimal_point_hint.h"

#include <QApplication>
#include <QLineEdit>
#include <algorithm>

#include "window/control_factory.h"

namespace kalvestro {
namespace {

constexpr QChar kComma = u',';
constexpr double kHintPoints = 9.75;
constexpr int kMargin = 3;
constexpr int kGap = 2;

}  // namespace

DecimalPointHint::DecimalPointHint(QWidget* surface) : Notification(kDecimalPointHint, surface) {
  setObjectName("DecimalPointHint");
  setFont(ControlFont(kHintPoints));
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setMargin(kMargin);
  setForegroundRole(QPalette::ToolTipText);
  setBackgroundRole(QPalette::ToolTipBase);
  setAutoFillBackground(true);
  adjustSize();
  hide();
  // Told by the application, not by a filter on the entry: one installed while the entry's key
  // is being filtered would have that key filtered again.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old) {
    if (old != nullptr && old == entry_) {
      Dismiss();
    }
  });
}

void DecimalPointHint::Answer(QLineEdit* entry, const QString& discarded) {
  if (discarded.contains(kComma)) {
    ShowBelow(entry);
  } else {
    Dismiss();
  }
}

// Below the entry and as far left as it, unless that runs past the surface's right edge.
void DecimalPointHint::ShowBelow(QLineEdit* entry) {
  if (entry_ != entry) {
    Dismiss();
    entry_ = entry;
  }
  const QPoint below = entry->mapTo(parentWidget(), entry->rect().bottomLeft());
  const int left = std::min(below.x(), parentWidget()->width() - width());
  move(std::max(0, left), below.y() + kGap);
  raise();
  show();
  // Told as the entry's description too, so that a screen reader reads it with the entry.
  entry->setAccessibleDescription(kDecimalPointHint);
}

void DecimalPointHint::Dismiss() {
  if (entry_ == nullptr) {
    return;
  }
  hide();
  entry_->setAccessibleDescription({});
  entry_ = nullptr;
}

}  // namespace kalvestro
