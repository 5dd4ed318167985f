/*
 * Types into the window's entries and checks the hint that a dropped comma raises: where it shows,
 * what a screen reader is told and what takes it away. The parameterized tests run once for each
 * of the four entries, named by GetParam(), and a last test uses two entries to see the one hint
 * move between them.
 */
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QTest>

#include "window/form1_test_support.h"

namespace kalvestro {
namespace {

const QString kHint = QString::fromUtf8("il separatore decimale \xc3\xa8 il punto '.'");
const QRgb kToolTipGround = qRgb(0xff, 0xff, 0xdc);
// How far below its entry the hint may begin.
constexpr int kMostGap = 4;

class DecimalPointHintTest : public FormTest, public testing::WithParamInterface<const char*> {
 protected:
  QLineEdit* entry() const { return Entry(GetParam()); }

  // Found by its text, so the wording is checked as well; null when no label reads exactly that,
  // which HintShows counts as not showing.
  const QLabel* Hint() const {
    for (const QLabel* label : form_->findChildren<QLabel*>()) {
      if (label->text() == kHint) {
        return label;
      }
    }
    return nullptr;
  }

  bool HintShows() const { return Hint() != nullptr && Hint()->isVisible(); }

  QString EntryDescription() const {
    return QAccessible::queryAccessibleInterface(entry())->text(QAccessible::Description);
  }

  // The hint goes on QApplication::focusChanged, and setFocus moves the application's focus only
  // within the active window.
  void Activate() const {
    form_->activateWindow();
    ASSERT_TRUE(
        QTest::qWaitForWindowActive(form_.get(), ScaledDeadlineMs(kWindowSystemDeadlineMs)));
  }
};

TEST_P(DecimalPointHintTest, ACommaIsDroppedAndTheHintShowsBelowTheEntry) {
  ASSERT_NE(Hint(), nullptr) << "no label reads the hint";
  EXPECT_FALSE(Hint()->isVisible());
  Type(GetParam(), "2,");
  EXPECT_EQ(entry()->text(), "2");
  ASSERT_TRUE(HintShows());
  const QRect box(entry()->mapTo(form_.get(), QPoint(0, 0)), entry()->size());
  const QRect hint(Hint()->mapTo(form_.get(), QPoint(0, 0)), Hint()->size());
  EXPECT_EQ(hint.left(), box.left());
  EXPECT_GT(hint.top(), box.bottom());
  // ShowBelow puts the hint 2 pixels past the entry's bottom row, inside the 1 to 4 allowed here.
  EXPECT_LE(hint.top(), box.bottom() + kMostGap);
  // Above whatever it covers.
  form_->resize(1280, 1024);
  // Two pixels in from the right edge lies in the hint's margin of 3, clear of its border and
  // text, so a control painted over the hint would change this pixel.
  EXPECT_EQ(form_->grab().toImage().pixel(hint.right() - 2, hint.center().y()), kToolTipGround);
}

TEST_P(DecimalPointHintTest, AScreenReaderIsToldTheHintAsTheEntrysDescription) {
  Type(GetParam(), "2,");
  EXPECT_EQ(EntryDescription(), kHint);
  Type(GetParam(), "5");
  EXPECT_EQ(EntryDescription(), "");
}

TEST_P(DecimalPointHintTest, TheNextKeyTakesItAway) {
  for (const Qt::Key key :
       {Qt::Key_5, Qt::Key_A, Qt::Key_Left, Qt::Key_Backspace, Qt::Key_Return, Qt::Key_Delete}) {
    Type(GetParam(), ",");
    ASSERT_TRUE(HintShows());
    QTest::keyClick(entry(), key);
    EXPECT_FALSE(HintShows()) << QKeySequence(key).toString().toStdString();
  }
}

TEST_P(DecimalPointHintTest, AnotherCommaKeepsItAndShiftAloneTakesNothing) {
  Type(GetParam(), "1,");
  QTest::keyClick(entry(), Qt::Key_Shift);
  EXPECT_TRUE(HintShows());
  // The entry is the same, so ShowBelow skips its Dismiss and the hint stays up.
  Type(GetParam(), ",");
  EXPECT_TRUE(HintShows());
  EXPECT_EQ(entry()->text(), "1");
}

TEST_P(DecimalPointHintTest, OtherDroppedCharactersShowNone) {
  Type(GetParam(), "1a x;");
  EXPECT_FALSE(HintShows());
  EXPECT_EQ(entry()->text(), "1");
}

TEST_P(DecimalPointHintTest, AnInputMethodsCommaShowsItToo) {
  QInputMethodEvent commit;
  commit.setCommitString("2,5");
  // The whole text arrives in one event, so the 5 after the comma does not take the hint away as a
  // typed 5 would.
  QApplication::sendEvent(entry(), &commit);
  EXPECT_EQ(entry()->text(), "25");
  EXPECT_TRUE(HintShows());
}

TEST_P(DecimalPointHintTest, LeavingTheEntryTakesItAway) {
  Activate();
  Type(GetParam(), "2,");
  ASSERT_TRUE(HintShows());
  Control("Command2")->setFocus();
  EXPECT_FALSE(HintShows());
  EXPECT_EQ(EntryDescription(), "");
}

INSTANTIATE_TEST_SUITE_P(Entries, DecimalPointHintTest,
                         testing::Values("Text1", "Text3", "Text4", "Text6"));

using DecimalPointHintMoveTest = FormTest;

// One hint, beside the entry that dropped the last comma; the other entry is no longer described.
TEST_F(DecimalPointHintMoveTest, FollowsTheEntryOfTheLastComma) {
  Type("Text3", ",");
  Type("Text1", ",");
  const auto description = [this](const char* entry) {
    return QAccessible::queryAccessibleInterface(Entry(entry))->text(QAccessible::Description);
  };
  // ShowBelow dismisses the hint from Text3 before it takes Text1; without that, Text3 would keep
  // its description.
  EXPECT_EQ(description("Text3"), "");
  EXPECT_EQ(description("Text1"), kHint);
  const auto* hint = form_->findChild<QLabel*>("DecimalPointHint");
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->isVisible());
  EXPECT_EQ(hint->mapTo(form_.get(), QPoint(0, 0)).x(),
            Entry("Text1")->mapTo(form_.get(), QPoint(0, 0)).x());
}

}  // namespace
}  // namespace kalvestro
