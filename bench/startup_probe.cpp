#include "bench/startup_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace kalvestro {
namespace {

// Watches the paint events of the window and of its controls: the first one starts a zero-time
// timer, which fires once the whole first painting is done and no event waits.
class FirstPaintWatch : public QObject {
  Q_OBJECT

 public:
  explicit FirstPaintWatch(QWidget* window) : QObject(window), window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::Paint && widget != nullptr && widget->window() == window_) {
      QCoreApplication::instance()->removeEventFilter(this);
      QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    }
    return false;
  }

 private:
  QWidget* window_;
};

}  // namespace

void QuitWhenIdleAfterFirstPaint(QWidget* window) {
  QCoreApplication::instance()->installEventFilter(new FirstPaintWatch(window));
}

}  // namespace kalvestro

#include "startup_probe.moc"
