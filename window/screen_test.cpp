#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

namespace kalvestro {
namespace {

// A run on a screen of its own (KALVESTRO_TEST_SCREEN=WIDTHxHEIGHT@RATIO) gets that screen; only
// those runs run it (see CMakeLists.txt).
TEST(ScreenRunTest, TheRunHasTheScreenItAskedFor) {
  const QString asked = qEnvironmentVariable("KALVESTRO_TEST_SCREEN");
  ASSERT_FALSE(asked.isEmpty()) << "runs on the screen of a KALVESTRO_TEST_SCREEN run";
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QString got = QString("%1x%2@%3")
                          .arg(screen->geometry().width())
                          .arg(screen->geometry().height())
                          .arg(screen->devicePixelRatio());
  EXPECT_EQ(got.toStdString(), asked.toStdString());
}

}  // namespace
}  // namespace kalvestro
