#include "window/application_identity.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include "window/submarine_drawing.h"

namespace kalvestro {
namespace {

// The submarine drawn at whatever size is asked for, when it is asked for: where the icon theme
// holds the application icon, or where no window icon is shown, it is never drawn.
class SubmarineIconEngine : public QIconEngine {
 public:
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
    painter->drawImage(rect, DrawSubmarine(rect.size()));
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
    return QPixmap::fromImage(DrawSubmarine(size));
  }
  QIconEngine* clone() const override { return new SubmarineIconEngine; }
};

}  // namespace

QIcon ApplicationIcon() {
  return QIcon::fromTheme(kApplicationId, QIcon(new SubmarineIconEngine));
}

}  // namespace kalvestro
