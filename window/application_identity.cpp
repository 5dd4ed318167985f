#include "window/application_identity.h"

#include <QPixmap>

#include "window/submarine_drawing.h"

namespace kalvestro {
namespace {

constexpr QSize kOwnIconSize(128, 128);

}  // namespace

QIcon ApplicationIcon() {
  return QIcon::fromTheme(kApplicationId, QIcon(QPixmap::fromImage(DrawSubmarine(kOwnIconSize))));
}

}  // namespace kalvestro
