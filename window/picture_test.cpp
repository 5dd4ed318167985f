#include <QImage>
#include <QPixmap>
#include <cstdlib>

#include "window/form1_test_support.h"
#include "window/submarine_drawing.h"

namespace kalvestro {
namespace {

constexpr QSize kOwnSize(kSubmarine.width, kSubmarine.height);
constexpr qreal kDenseFrom = 1.5;

QImage Committed(const char* name) {
  return QImage(QString(KALVESTRO_SOURCE_DIR "/window/") + name)
      .convertToFormat(QImage::Format_RGB32);
}

// The sum of the channel differences of two pictures of the same size.
long Difference(const QImage& a, const QImage& b) {
  long sum = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
             std::abs(qBlue(p) - qBlue(q));
    }
  }
  return sum;
}

TEST(SubmarineDrawingTest, DrawsTheCommittedPicturesPixelForPixel) {
  const struct {
    QSize size;
    const char* file;
  } cases[] = {{kOwnSize, "submarine.png"}, {kOwnSize * 2, "submarine_2x.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const QImage committed = Committed(c.file);
    ASSERT_EQ(committed.size(), c.size);
    EXPECT_TRUE(DrawSubmarine(c.size) == committed);
  }
}

using PictureTest = FormTest;

// Run on screens of 1, 1.5 and 2 device pixels a logical pixel (see CMakeLists.txt).
TEST_F(PictureTest, TheSubmarineIsDrawnForTheScreensDensity) {
  QWidget* picture = Control("Picture1(1)");
  const qreal dpr = picture->devicePixelRatioF();
  const QRect logical(picture->contentsRect().topLeft(), kOwnSize);
  const QImage shown =
      picture->grab()
          .toImage()
          .copy(
              QRectF(QRectF(logical).topLeft() * dpr, QSizeF(logical.size()) * dpr).toAlignedRect())
          .convertToFormat(QImage::Format_RGB32);
  if (dpr < kDenseFrom) {
    EXPECT_TRUE(shown == Committed("submarine.png"));
  } else if (dpr == 2) {
    EXPECT_TRUE(shown == Committed("submarine_2x.png"));
  } else {
    // In between, the twice-as-large drawing scaled down is far closer than the small one blown up.
    const auto scaled = [&](const char* file) {
      return Committed(file).scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    EXPECT_LT(2 * Difference(shown, scaled("submarine_2x.png")),
              Difference(shown, scaled("submarine.png")));
  }
}

}  // namespace
}  // namespace kalvestro
