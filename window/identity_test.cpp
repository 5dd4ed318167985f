/*
 * Checks which icon a new Form1 carries: the one an icon theme holds for the application, or else
 * the drawn submarine. The fixture points Qt's global theme settings at a temporary folder and
 * puts them back afterwards. A test has to install its icon before WindowIcon builds the form.
 */
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>

#include "window/application_identity.h"
#include "window/form1.h"
#include "window/form1_test_support.h"
#include "window/submarine_drawing.h"

namespace kalvestro {
namespace {

constexpr QSize kIconSize(128, 128);
constexpr const char* kThemeName = "kalvestro-test";

// An icon theme of its own in a temporary folder, optionally holding the application's icon.
class IconThemeTest : public testing::Test {
 protected:
  void SetUp() override {
    // Saved ahead of the first assertion: gtest runs TearDown even when SetUp fails, and it would
    // then restore empty settings.
    savedPaths_ = QIcon::themeSearchPaths();
    savedName_ = QIcon::themeName();
    ASSERT_TRUE(folder_.isValid());
    const QDir theme(folder_.filePath(kThemeName));
    ASSERT_TRUE(QDir().mkpath(theme.filePath("128x128/apps")));
    QFile index(theme.filePath("index.theme"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    // Tells Qt where the theme keeps its icons, so the directory named here must match the folder
    // made above and the path InstallIcon writes to.
    index.write(
        "[Icon Theme]\nName=test\nDirectories=128x128/apps\n\n"
        "[128x128/apps]\nSize=128\nType=Fixed\n");
    QIcon::setThemeSearchPaths({folder_.path()});
    QIcon::setThemeName(kThemeName);
  }
  void TearDown() override {
    QIcon::setThemeSearchPaths(savedPaths_);
    QIcon::setThemeName(savedName_);
  }

  void InstallIcon(const QImage& icon) {
    const QString path =
        folder_.filePath(QString(kThemeName) + "/128x128/apps/" + kApplicationId + ".png");
    ASSERT_TRUE(icon.save(path));
  }

  static QImage WindowIcon() {
    Form1 form;
    // Brought to RGB32, the format of the installed image, so the comparison turns on pixels.
    return form.windowIcon().pixmap(kIconSize).toImage().convertToFormat(QImage::Format_RGB32);
  }

 private:
  QTemporaryDir folder_;
  QStringList savedPaths_;
  QString savedName_;
};

TEST_F(IconThemeTest, WithNoIconInstalledTheWindowShowsItsOwnSubmarine) {
  EXPECT_TRUE(WindowIcon() == DrawSubmarine(kIconSize));
}

TEST_F(IconThemeTest, TheWindowShowsTheInstalledApplicationIcon) {
  QImage installed(kIconSize, QImage::Format_RGB32);
  installed.fill(Qt::darkMagenta);
  InstallIcon(installed);
  EXPECT_TRUE(WindowIcon() == installed);
}

}  // namespace
}  // namespace kalvestro
