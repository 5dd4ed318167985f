#include <QLocale>
#include <clocale>
#include <string>

#include "window/form1_test_support.h"

namespace kalvestro {
namespace {

// The desktops these tests run as, and the decimal separator each one shows.
struct DesktopLocale {
  const char* name;
  const char* separator;
};

constexpr DesktopLocale kDesktops[] = {{"C.UTF-8", "."}, {"it_IT.UTF-8", ","}};

// Runs under LC_ALL set to one of the desktops; the program takes the separator from the system,
// the test from the table.
class LocaleTest : public FormTest {
 protected:
  void SetUp() override {
    const std::string name = qEnvironmentVariable("LC_ALL").toStdString();
    for (const DesktopLocale& desktop : kDesktops) {
      if (name == desktop.name) {
        separator_ = desktop.separator;
      }
    }
    ASSERT_FALSE(separator_.isEmpty())
        << "runs with LC_ALL=C.UTF-8 or LC_ALL=it_IT.UTF-8, not \"" << name << '"';
    // The application set the C library from LC_ALL as it started; without the locale it fell
    // back to C, and an entry reader that followed the C library would go unnoticed.
    const char* loaded = std::setlocale(LC_ALL, nullptr);
    ASSERT_EQ(std::string(loaded), name)
        << "the C library could not load " << name << " (LOCPATH \""
        << qEnvironmentVariable("LOCPATH").toStdString()
        << "\"): the build makes it_IT.UTF-8 from Debian's locales package, which "
           "scripts/install-deps installs";
    ASSERT_EQ(QString(std::localeconv()->decimal_point), separator_);
    FormTest::SetUp();
  }

  QString separator_;
};

TEST_F(LocaleTest, DisplaysShowTheDesktopsSeparator) {
  CalculateTypicalUse();
  EXPECT_EQ(Caption("Label11"), "1" + separator_ + "29");
  EXPECT_EQ(Caption("Label20"), "2" + separator_);
  EXPECT_EQ(Caption("Label27"), "   54" + separator_ + "95");
}

// A comma typed is dropped and a pasted one ends the number: entries read the point only.
TEST_F(LocaleTest, EntriesReadThePointWhateverTheDesktop) {
  Entry("Text1")->setText("12,5");
  Click("Command1");
  EXPECT_EQ(form_->State().q, 1.1800000000000008) << "read as 12";
  Entry("Text1")->setText("12.5");
  Click("Command1");
  EXPECT_EQ(form_->State().q, 1.1600000000000008) << "read as 12.5";
}

}  // namespace
}  // namespace kalvestro
