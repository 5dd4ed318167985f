#include "window/key_filter.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>

#include "window/form1_test_support.h"

namespace kalvestro {
namespace {

struct KeyCase {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  const char16_t* text;
  std::optional<std::int16_t> code;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << QKeySequence(c.key | c.modifiers).toString().toStdString() << " typing \"";
  for (const char16_t* p = c.text; *p != 0; ++p) {
    *os << (*p >= 0x20 && *p < 0x7F ? std::string(1, static_cast<char>(*p))
                                    : "\\u" + QString::number(*p, 16).toStdString());
  }
  *os << "\" -> " << (c.code ? std::to_string(*c.code) : "nothing");
}

class TypedCodeTest : public testing::TestWithParam<KeyCase> {};

TEST_P(TypedCodeTest, IsTheCharacterAsTyped) {
  const KeyCase& c = GetParam();
  const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, QString::fromUtf16(c.text));
  EXPECT_EQ(TypedCode(event), c.code);
}

constexpr auto kNone = Qt::NoModifier;
constexpr auto kCtrl = Qt::ControlModifier;

INSTANTIATE_TEST_SUITE_P(
    Keys, TypedCodeTest,
    testing::Values(KeyCase{Qt::Key_1, kNone, u"1", 49}, KeyCase{Qt::Key_A, kNone, u"a", 97},
                    KeyCase{Qt::Key_Comma, kNone, u",", 44},
                    // Ctrl with a letter, whether the platform reports the letter or the code.
                    KeyCase{Qt::Key_C, kCtrl, u"c", 3}, KeyCase{Qt::Key_C, kCtrl, u"\x03", 3},
                    KeyCase{Qt::Key_H, kCtrl, u"", 8}, KeyCase{Qt::Key_V, kCtrl, u"v", 22},
                    KeyCase{Qt::Key_X, kCtrl | Qt::ShiftModifier, u"X", 24},
                    KeyCase{Qt::Key_Backspace, kNone, u"\b", 8},
                    KeyCase{Qt::Key_Backspace, kNone, u"", 8},
                    KeyCase{Qt::Key_Return, kNone, u"\r", 13},
                    KeyCase{Qt::Key_Enter, kNone, u"", 13},
                    KeyCase{Qt::Key_Escape, kNone, u"\x1b", 27},
                    KeyCase{Qt::Key_unknown, kNone, u"\u00e9", 233},
                    KeyCase{Qt::Key_unknown, kNone, u"\u20ac", -1},
                    KeyCase{Qt::Key_unknown, kNone, u"12", -1}));

// Keys that type nothing never reach the filter.
INSTANTIATE_TEST_SUITE_P(NoCharacter, TypedCodeTest,
                         testing::Values(KeyCase{Qt::Key_Left, kNone, u"", std::nullopt},
                                         KeyCase{Qt::Key_Home, kNone, u"", std::nullopt},
                                         KeyCase{Qt::Key_Delete, kNone, u"\x7f", std::nullopt},
                                         KeyCase{Qt::Key_Tab, kNone, u"\t", std::nullopt},
                                         KeyCase{Qt::Key_Backtab, Qt::ShiftModifier, u"",
                                                 std::nullopt},
                                         KeyCase{Qt::Key_F1, kNone, u"", std::nullopt},
                                         KeyCase{Qt::Key_Left, kCtrl, u"", std::nullopt}));

class EntryFilterTest : public FormTest, public testing::WithParamInterface<const char*> {
 protected:
  QLineEdit* entry() const { return Entry(GetParam()); }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
    QTest::keyClick(entry(), key, modifiers);
  }
};

TEST_P(EntryFilterTest, TakesOnlyWhatANumberNeeds) {
  Type(GetParam(), "-1a,2 3.5xE+");
  EXPECT_EQ(entry()->text(), "-123.5");
  Key(Qt::Key_Return);
  Key(Qt::Key_Escape);
  EXPECT_EQ(entry()->text(), "-123.5");
}

TEST_P(EntryFilterTest, BackspaceAndCtrlHDelete) {
  Type(GetParam(), "1234");
  Key(Qt::Key_Backspace);
  EXPECT_EQ(entry()->text(), "123");
  Key(Qt::Key_H, Qt::ControlModifier);
  EXPECT_EQ(entry()->text(), "12");
}

TEST_P(EntryFilterTest, CtrlVDoesNotPaste) {
  QApplication::clipboard()->setText("99");
  Type(GetParam(), "1");
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(entry()->text(), "1");
}

TEST_P(EntryFilterTest, CursorKeysAndDeleteStillEdit) {
  Type(GetParam(), "123");
  Key(Qt::Key_Left);
  Key(Qt::Key_Left);
  Key(Qt::Key_Delete);
  EXPECT_EQ(entry()->text(), "13");
  Key(Qt::Key_Home);
  Type(GetParam(), "9");
  Key(Qt::Key_End);
  Type(GetParam(), "0");
  EXPECT_EQ(entry()->text(), "9130");
}

TEST_P(EntryFilterTest, CharactersBeyondTheTypedRangeAreDropped) {
  Type(GetParam(), "5");
  QTest::sendKeyEvent(QTest::Click, entry(), Qt::Key_unknown, QStringLiteral("\u20ac"),
                      Qt::NoModifier);
  QTest::sendKeyEvent(QTest::Click, entry(), Qt::Key_unknown, QStringLiteral("\u00b2"),
                      Qt::NoModifier);
  EXPECT_EQ(entry()->text(), "5");
}

TEST_P(EntryFilterTest, PastedTextArrivesUnfiltered) {
  QApplication::clipboard()->setText("1e3 x");
  entry()->paste();
  EXPECT_EQ(entry()->text(), "1e3 x");
}

INSTANTIATE_TEST_SUITE_P(Entries, EntryFilterTest,
                         testing::Values("Text1", "Text3", "Text4", "Text6"));

using FocusKeysTest = FormTest;

TEST_F(FocusKeysTest, TabLeavesAnEntry) {
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  Entry("Text1")->setFocus();
  QTest::keyClick(Entry("Text1"), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Control("Command4"));
}

}  // namespace
}  // namespace kalvestro
