#include <QLocale>

#include "window/form1_test_support.h"

namespace kalvestro {
namespace {

using LocaleTest = FormTest;

TEST_F(LocaleTest, DisplaysUseTheSystemSeparatorAndEntriesThePoint) {
  const QString separator = QLocale::system().decimalPoint();
  CalculateTypicalUse();
  EXPECT_EQ(Caption("Label11"), "1" + separator + "29");
  EXPECT_EQ(Caption("Label20"), "2" + separator);
  EXPECT_EQ(Caption("Label27"), "   54" + separator + "95");
}

TEST_F(LocaleTest, AnItalianDesktopShowsTheComma) {
  if (!qEnvironmentVariable("LC_ALL").startsWith("it_IT")) {
    GTEST_SKIP() << "runs with LC_ALL=it_IT.UTF-8";
  }
  CalculateTypicalUse();
  EXPECT_EQ(Caption("Label11"), "1,29");
  EXPECT_EQ(Caption("Label20"), "2,");
  EXPECT_EQ(Caption("Label27"), "   54,95");
  // A comma typed is dropped and a pasted one ends the number: entries read the point only.
  Entry("Text1")->setText("12,5");
  Click("Command1");
  const double withComma = form_->State().q;
  Entry("Text1")->setText("12");
  Click("Command1");
  EXPECT_EQ(form_->State().q, withComma);
  Entry("Text1")->setText("12.5");
  Click("Command1");
  EXPECT_NE(form_->State().q, withComma);
}

}  // namespace
}  // namespace kalvestro
