#include "window/notification.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace kalvestro {
namespace {

class NotificationAccessible : public QAccessibleWidget {
 public:
  explicit NotificationAccessible(QWidget* notification)
      : QAccessibleWidget(notification, QAccessible::Notification) {}
  QString text(QAccessible::Text what) const override {
    return what == QAccessible::Name ? static_cast<const QLabel*>(widget())->text()
                                     : QAccessibleWidget::text(what);
  }
};

// Asked for each class of an object's ancestry in turn, so it serves the kinds built on this one.
QAccessibleInterface* NotificationInterface(const QString& className, QObject* object) {
  if (className != Notification::staticMetaObject.className() || !object->isWidgetType()) {
    return nullptr;
  }
  return new NotificationAccessible(static_cast<QWidget*>(object));
}

}  // namespace

Notification::Notification(const QString& text, QWidget* parent) : QLabel(text, parent) {
  static const bool installed = (QAccessible::installFactory(NotificationInterface), true);
  Q_UNUSED(installed);
  setTextFormat(Qt::PlainText);
}

}  // namespace kalvestro
