#include "window/submarine_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kalvestro {
namespace {

constexpr QRgb kGround = qRgb(0xE0, 0xFF, 0xFF);
constexpr QRgb kOutline = qRgb(0x00, 0x00, 0xFF);
// The drawing's own box, in drawing units; it is scaled to fit the picture and centred in it.
constexpr double kBoxWidth = 142.0;
constexpr double kBoxHeight = 78.0;
constexpr double kOutlineUnits = 1.5;

bool Within(double value, double low, double high) {
  return low <= value && value <= high;
}

// A long body with a rounded bow on the right and a tapering stern on the left.
bool InHull(double x, double y) {
  const double centreY = 50.0;
  const double half = 11.0;
  if (Within(x, 30.0, 112.0)) {
    return std::abs(y - centreY) <= half;
  }
  if (x > 112.0) {
    const double along = (x - 112.0) / 22.0;
    const double across = (y - centreY) / half;
    return along * along + across * across <= 1.0;
  }
  if (x >= 12.0) {
    const double taper = half * (0.35 + 0.65 * (x - 12.0) / 18.0);
    return std::abs(y - centreY) <= taper;
  }
  return false;
}

bool InPart(double x, double y) {
  const bool sail = Within(x, 70.0, 92.0) && Within(y, 28.0, 40.0);
  const bool periscope = Within(x, 84.0, 86.0) && Within(y, 12.0, 28.0);
  const bool scopeHead = Within(x, 84.0, 92.0) && Within(y, 12.0, 15.0);
  const bool rudder = Within(x, 6.0, 14.0) && Within(y, 36.0, 64.0);
  const bool deckPlane = Within(x, 96.0, 104.0) && Within(y, 36.0, 40.0);
  return InHull(x, y) || sail || periscope || scopeHead || rudder || deckPlane;
}

// One flag a pixel, row after row.
class Mask {
 public:
  Mask(int width, int height) : width_(width), height_(height), bits_(width * height, false) {}

  int width() const { return width_; }
  int height() const { return height_; }
  bool at(int x, int y) const { return bits_[y * width_ + x] != 0; }
  void set(int x, int y, bool value) { bits_[y * width_ + x] = value ? 1 : 0; }

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> bits_;  // a byte a flag: quicker to read than packed bits
};

Mask Shape(QSize size, double scale) {
  const double offsetX = (size.width() - kBoxWidth * scale) / 2;
  const double offsetY = (size.height() - kBoxHeight * scale) / 2;
  Mask shape(size.width(), size.height());
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      shape.set(x, y, InPart((x + 0.5 - offsetX) / scale, (y + 0.5 - offsetY) / scale));
    }
  }
  return shape;
}

// Whether every pixel within reach along one axis, inside the picture, is set; beyond the picture
// counts as unset. A run of set pixels as long as the reach both ways marks its middle pixel.
Mask ErodeAlong(const Mask& mask, int reach, bool acrossRows) {
  Mask eroded(mask.width(), mask.height());
  const int lines = acrossRows ? mask.width() : mask.height();
  const int length = acrossRows ? mask.height() : mask.width();
  const int span = 2 * reach + 1;
  for (int line = 0; line < lines; ++line) {
    int run = 0;
    for (int position = 0; position < length; ++position) {
      const bool set = acrossRows ? mask.at(line, position) : mask.at(position, line);
      run = set ? run + 1 : 0;
      if (run >= span) {
        const int middle = position - reach;
        if (acrossRows) {
          eroded.set(line, middle, true);
        } else {
          eroded.set(middle, line, true);
        }
      }
    }
  }
  return eroded;
}

}  // namespace

// A pixel of the shape is outline when any pixel of the square of the outline's reach around it
// lies outside the shape or the picture.
QImage DrawSubmarine(QSize size) {
  const double scale = std::min(size.width() / kBoxWidth, size.height() / kBoxHeight);
  // Halves round to even, as the picture has always been drawn.
  const int reach = std::max(1, static_cast<int>(std::nearbyint(kOutlineUnits * scale)));
  const Mask shape = Shape(size, scale);
  const Mask core = ErodeAlong(ErodeAlong(shape, reach, false), reach, true);
  QImage picture(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < size.width(); ++x) {
      line[x] = shape.at(x, y) && !core.at(x, y) ? kOutline : kGround;
    }
  }
  return picture;
}

}  // namespace kalvestro
