#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <QStyle>
#include <QStyleFactory>
#include <algorithm>
#include <cmath>
#include <memory>

#include "window/control_table.h"
#include "window/form1_test_support.h"
#include "window/light_palette.h"
#include "window/typical_use.h"
#include "window/units.h"

namespace kalvestro {
namespace {

constexpr double kReadableContrast = 4.5;
constexpr QSize kScreen(1280, 1024);
// How far a box's own border reaches in: its caption lies inside.
constexpr int kBorderInset = 4;
// The width of the strip sampled across a frame's left side, line and ground beside it.
constexpr int kFrameStrip = 10;
constexpr int kSaturatedRed = 240;
// Below the middle of QColor's lightness scale.
constexpr int kDarkLightness = 128;

// A desktop in a dark theme, as a platform theme hands it to Qt.
QPalette DarkPalette() {
  QPalette dark(QColor(0x35, 0x35, 0x35), QColor(0x2d, 0x2d, 0x2d));
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    dark.setColor(role, QColor(0xee, 0xee, 0xee));
  }
  dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
  return dark;
}

// Relative luminance of an sRGB colour, as WCAG defines it.
double Luminance(QRgb rgb) {
  const auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a region shows: its ground (the commonest colour) and its ink (the colour that stands out
// most from the ground).
struct Reading {
  QRgb ground = 0;
  QRgb ink = 0;
  double contrast() const { return Contrast(ground, ink); }
};

Reading Read(const QImage& image, QRect region) {
  QHash<QRgb, int> counts;
  for (int y = region.top(); y <= region.bottom(); ++y) {
    for (int x = region.left(); x <= region.right(); ++x) {
      ++counts[image.pixel(x, y)];
    }
  }
  Reading reading;
  int most = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (it.value() > most) {
      most = it.value();
      reading.ground = it.key();
    }
  }
  reading.ink = reading.ground;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (Contrast(it.key(), reading.ground) > reading.contrast()) {
      reading.ink = it.key();
    }
  }
  return reading;
}

// Where the ink of a control lies, in the window's coordinates.
QRect InkRegion(const ControlRow& row, const QWidget* control, const QWidget* form) {
  const QRect box(control->mapTo(form, QPoint(0, 0)), control->size());
  switch (row.kind) {
    case ControlKind::Rectangle:
    case ControlKind::RoundedRectangle:
      return QRect(box.left(), box.center().y(), kFrameStrip, 1);
    case ControlKind::Entry:
    case ControlKind::Button:
    case ControlKind::GraphicalButton:
      return box.adjusted(kBorderInset, kBorderInset, -kBorderInset, -kBorderInset);
    default:
      return box;
  }
}

bool UsesThePoint() {
  return QLocale::system().decimalPoint() == u'.';
}

class DarkDesktopTest : public FormTest {
 protected:
  void SetUp() override {
    QApplication::setPalette(DarkPalette());
    FormTest::SetUp();
  }
  void TearDown() override { QApplication::setPalette(QPalette()); }
};

// Runs on a dark desktop's X server (KALVESTRO_TEST_THEME=dark, see CMakeLists.txt) get a dark
// palette from the platform theme, so that the light look the window keeps there is its own.
TEST(ScreenRunDarkThemeTest, TheDesktopHandsOutADarkPalette) {
  ASSERT_EQ(qEnvironmentVariable("KALVESTRO_TEST_THEME").toStdString(), "dark")
      << "runs on a desktop in a dark theme";
  EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), kDarkLightness)
      << "the platform theme " << qEnvironmentVariable("QT_QPA_PLATFORMTHEME").toStdString()
      << " gave no dark palette: is its package installed?";
}

// Where no platform theme is loaded (these runs load none), the style's standard palette is Qt's
// own light one.
TEST(LightPaletteTest, IsQtsStandardPaletteWithoutATheme) {
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
  const QPalette standard = fusion->standardPalette();
  const QPalette light = LightPalette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
      const auto r = static_cast<QPalette::ColorRole>(role);
      EXPECT_EQ(light.color(group, r).rgba(), standard.color(group, r).rgba())
          << "group " << group << ", role " << role;
    }
  }
}

TEST(LightDesktopTest, TheWindowLooksAsTheReadmeShowsIt) {
  if (!UsesThePoint()) {
    GTEST_SKIP() << "the picture shows the decimal point";
  }
  const QImage reference(KALVESTRO_SOURCE_DIR "/docs/window.png");
  ASSERT_FALSE(reference.isNull());
  EXPECT_TRUE(RenderTypicalUse().convertToFormat(reference.format()) == reference);
}

TEST_F(DarkDesktopTest, TheWindowKeepsItsLightLook) {
  if (!UsesThePoint()) {
    GTEST_SKIP() << "the picture shows the decimal point";
  }
  const QImage reference(KALVESTRO_SOURCE_DIR "/docs/window.png");
  EXPECT_TRUE(RenderTypicalUse().convertToFormat(reference.format()) == reference);
}

TEST_F(DarkDesktopTest, EveryCaptionFrameAndEntryStandsOutFromItsGround) {
  CalculateTypicalUse();
  form_->resize(kScreen);
  const QImage image = form_->grab().toImage();
  const QRgb hintRed = FromBgrColour(0x000000FF);
  for (const ControlRow& row : ControlTable()) {
    SCOPED_TRACE(row.name);
    if (row.kind == ControlKind::Picture || row.kind == ControlKind::PictureBox) {
      continue;
    }
    const Reading reading = Read(image, InkRegion(row, Control(row.name), form_.get()));
    if (row.foreColour && FromBgrColour(*row.foreColour) == hintRed) {
      // Antialiasing tints the strokes' edges: the ink is a pure, saturated red all the same.
      EXPECT_EQ(QColor(reading.ink).hue(), 0);
      EXPECT_GE(QColor(reading.ink).saturation(), kSaturatedRed);
    } else {
      EXPECT_GE(reading.contrast(), kReadableContrast)
          << "ink " << QColor(reading.ink).name().toStdString() << " on "
          << QColor(reading.ground).name().toStdString();
    }
  }
}

// A pending request turns Command4 red: its caption stays readable on the red too.
TEST_F(DarkDesktopTest, ABusyButtonsCaptionStandsOutFromItsRed) {
  Click("Command4");
  ASSERT_TRUE(IsBusy("Command4"));
  form_->resize(kScreen);
  const QImage image = form_->grab().toImage();
  const QWidget* button = Control("Command4");
  const QRect box(button->mapTo(form_.get(), QPoint(0, 0)), button->size());
  const Reading reading =
      Read(image, box.adjusted(kBorderInset, kBorderInset, -kBorderInset, -kBorderInset));
  EXPECT_EQ(QColor(reading.ground).hue(), 0);
  EXPECT_GE(reading.contrast(), kReadableContrast)
      << "ink " << QColor(reading.ink).name().toStdString() << " on "
      << QColor(reading.ground).name().toStdString();
}

}  // namespace
}  // namespace kalvestro
