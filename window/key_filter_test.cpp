/*
 * Tests the key filter at three levels: TypedCode on bare key events, a KeyFilter on a lone entry
 * with a recording handler, and the entries of a real Form1. Keys and input-method commits must
 * pass the handler, while pastes and drops must reach the entry unfiltered. The helpers send
 * events straight to the entry, so the installed filter sees them before the entry does.
 */
#include "window/key_filter.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>
#include <string_view>
#include <vector>

#include "text/accept_key.h"
#include "window/form1_test_support.h"

namespace kalvestro {
namespace {

using namespace std::string_view_literals;

// One key press and the code expected for it; an empty code means the key types nothing, which
// differs from -1, a character that is typed but out of range.
struct KeyCase {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  std::u16string_view text;
  std::optional<std::int16_t> code;
};

// The size is passed along so that a text holding a NUL keeps it; read as a terminated string it
// would come out empty.
QString Text(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Names a case in gtest's output, which would otherwise show the struct's raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << QKeySequence(c.key | c.modifiers).toString().toStdString() << " typing \"";
  for (const char16_t unit : c.text) {
    *os << (unit >= 0x20 && unit < 0x7F
                ? std::string(1, static_cast<char>(unit))
                : "\\u" + QString("%1").arg(unit, 4, 16, QChar('0')).toStdString());
  }
  *os << "\" -> " << (c.code ? std::to_string(*c.code) : "nothing");
}

class TypedCodeTest : public testing::TestWithParam<KeyCase> {};

TEST_P(TypedCodeTest, IsTheCharacterAsTyped) {
  const KeyCase& c = GetParam();
  const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, Text(c.text));
  EXPECT_EQ(TypedCode(event), c.code);
}

constexpr auto kNone = Qt::NoModifier;
constexpr auto kCtrl = Qt::ControlModifier;

// A letter's control code is its distance from A plus 1: H gives 8, V 22 and X 24, with Shift
// making no difference. U+00E9 is 233 and fits the range up to 255; U+20AC lies above it, and "12"
// holds two characters, so both give -1. Backspace and Enter are known by their key, hence the
// cases with empty text.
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

// The texts an X11 keyboard sends with Ctrl: the letter range maps from A to Z, and the chords just
// outside it type nothing.
INSTANTIATE_TEST_SUITE_P(
    X11, TypedCodeTest,
    testing::Values(KeyCase{Qt::Key_A, kCtrl, u"\x01", 1}, KeyCase{Qt::Key_Z, kCtrl, u"\x1a", 26},
                    KeyCase{Qt::Key_Z, kCtrl | Qt::ShiftModifier, u"\x1a", 26},
                    KeyCase{Qt::Key_At, kCtrl | Qt::ShiftModifier, u"\0"sv, std::nullopt},
                    KeyCase{Qt::Key_BracketLeft, kCtrl, u"\x1b", std::nullopt}));

// A filter on an entry of its own, whose handler records each code it is handed, then filters it.
class KeyFilterHandlerTest : public testing::Test {
 protected:
  void SetUp() override {
    // Records the code before AcceptKey can set it to 0, so seen_ holds what was handed over,
    // refused characters included.
    filter_.Watch(&entry_, [this](std::int16_t& keyAscii) {
      seen_.push_back(keyAscii);
      AcceptKey(keyAscii);
    });
  }

  // Sends the text as given, where keyClick would derive one from the key; that lets a case
  // imitate what a platform reports. A click is a press and a release, and the filter acts on the
  // press alone.
  void Chord(Qt::Key key, Qt::KeyboardModifiers modifiers, std::u16string_view text) {
    QTest::sendKeyEvent(QTest::Click, &entry_, key, Text(text), modifiers);
  }

  QLineEdit entry_;
  // Declared after entry_, so it is destroyed first and its table does not outlive the entry it
  // points to.
  KeyFilter filter_{nullptr};
  std::vector<std::int16_t> seen_;
};

TEST_F(KeyFilterHandlerTest, CtrlWithALetterHandsOverItsControlCode) {
  Chord(Qt::Key_A, kCtrl, u"\x01");
  Chord(Qt::Key_Z, kCtrl, u"\x1a");
  EXPECT_EQ(seen_, (std::vector<std::int16_t>{1, 26}));
}

TEST_F(KeyFilterHandlerTest, CtrlJustOutsideTheLettersHandsOverNothing) {
  // The sv suffix keeps the NUL as a text of one character; a plain literal would convert to an
  // empty text and test another branch. Key_At is the key value just below A, as Key_BracketLeft
  // is the one just above Z.
  Chord(Qt::Key_At, kCtrl | Qt::ShiftModifier, u"\0"sv);
  Chord(Qt::Key_BracketLeft, kCtrl, u"\x1b");
  EXPECT_EQ(seen_, std::vector<std::int16_t>{});
  EXPECT_EQ(entry_.text(), "");
}

TEST_F(KeyFilterHandlerTest, ACommitIsHandedOverCharacterByCharacter) {
  QInputMethodEvent commit;
  commit.setCommitString("x9,5");
  QApplication::sendEvent(&entry_, &commit);
  // The handler sees the refused x and comma too; the filter then rewrites the commit to "95" and
  // lets the event go on to the entry.
  EXPECT_EQ(seen_, (std::vector<std::int16_t>{'x', '9', ',', '5'}));
  EXPECT_EQ(entry_.text(), "95");
}

// After every key but a lone modifier, and every commit, the filter tells what the handler dropped.
TEST_F(KeyFilterHandlerTest, TellsTheDiscardedCharactersOfEachKeyAndCommit) {
  QStringList told;
  QObject::connect(&filter_, &KeyFilter::Filtered,
                   [&told, this](QLineEdit* entry, const QString& discarded) {
                     EXPECT_EQ(entry, &entry_);
                     told.append(discarded);
                   });
  // Seven keys and one commit follow in effect as six reports: the lone Shift gives none, while
  // Left, which types nothing, still gives an empty one. Return is refused by the handler, so its
  // "\r" is told like a refused character.
  Chord(Qt::Key_Comma, kNone, u",");
  Chord(Qt::Key_5, kNone, u"5");
  Chord(Qt::Key_Shift, Qt::ShiftModifier, u"");
  Chord(Qt::Key_Left, kNone, u"");
  Chord(Qt::Key_Return, kNone, u"\r");
  Chord(Qt::Key_unknown, kNone, u"\u20ac");
  QInputMethodEvent commit;
  commit.setCommitString("x9,5");
  QApplication::sendEvent(&entry_, &commit);
  EXPECT_EQ(told, (QStringList{",", "", "", "\r", QStringLiteral("\u20ac"), "x,"}));
  EXPECT_EQ(entry_.text(), "955");  // the commit lands where Left left the cursor
}

// Sends a commit with no composition before it. sendEvent delivers at once and takes no ownership,
// so the event can live on the stack.
void Commit(QLineEdit* entry, const QString& text) {
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QApplication::sendEvent(entry, &commit);
}

// A drag of text from elsewhere, released over the middle of the entry.
void Drop(QLineEdit* entry, const QString& text) {
  // The events only point to this data, which has to outlast all three; it does, since sendEvent
  // returns after the entry has handled each.
  QMimeData data;
  data.setText(text);
  const QPoint middle = entry->rect().center();
  QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(entry, &enter);
  QDragMoveEvent move(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(entry, &move);
  QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(entry, &drop);
}

class EntryFilterTest : public FormTest, public testing::WithParamInterface<const char*> {
 protected:
  QLineEdit* entry() const { return Entry(GetParam()); }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
    QTest::keyClick(entry(), key, modifiers);
  }
};

TEST_P(EntryFilterTest, TakesOnlyWhatANumberNeeds) {
  // The letters, comma, space and plus are dropped and the rest closes up, leaving -123.5. The
  // comma is not turned into a point: "1,2" becomes 12.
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
  // Ctrl+H yields code 8 from a key other than Backspace, so the filter deletes by itself and
  // drops the press; a plain Backspace goes on to the entry. Checking after each shows that
  // neither deletes twice.
  Key(Qt::Key_H, Qt::ControlModifier);
  EXPECT_EQ(entry()->text(), "12");
}

// Ctrl+V is handed over as code 22, which the handler refuses, so the press is dropped before the
// entry can take it as its paste shortcut.
TEST_P(EntryFilterTest, CtrlVDoesNotPaste) {
  QApplication::clipboard()->setText("99");
  Type(GetParam(), "1");
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(entry()->text(), "1");
}

// These keys have no typed code and so go past the handler to the entry. Two Lefts put the cursor
// after the 1, Delete removes the 2, and the digits typed after Home and End show where the cursor
// went.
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

// The two characters are refused on different paths: U+20AC lies above 255 and becomes -1, while
// U+00B2 is 178, within range, and reaches the handler as itself.
TEST_P(EntryFilterTest, CharactersBeyondTheTypedRangeAreDropped) {
  Type(GetParam(), "5");
  QTest::sendKeyEvent(QTest::Click, entry(), Qt::Key_unknown, QStringLiteral("\u20ac"),
                      Qt::NoModifier);
  QTest::sendKeyEvent(QTest::Click, entry(), Qt::Key_unknown, QStringLiteral("\u00b2"),
                      Qt::NoModifier);
  EXPECT_EQ(entry()->text(), "5");
}

// On X11 the keyboard sends these texts: Ctrl+A must not select all, nor Ctrl+Z undo.
TEST_P(EntryFilterTest, CtrlAAndCtrlZDoNotEdit) {
  Type(GetParam(), "12");
  QTest::sendKeyEvent(QTest::Click, entry(), Qt::Key_Z, QStringLiteral("\x1a"), kCtrl);
  EXPECT_EQ(entry()->text(), "12");
  // Had this selected the text, the 3 typed next would replace it and leave "3" instead of "123".
  QTest::sendKeyEvent(QTest::Click, entry(), Qt::Key_A, QStringLiteral("\x01"), kCtrl);
  Type(GetParam(), "3");
  EXPECT_EQ(entry()->text(), "123");
}

TEST_P(EntryFilterTest, AnInputMethodsCommitLandsOnlyItsAdmittedCharacters) {
  Commit(entry(), "x9,5");
  EXPECT_EQ(entry()->text(), "95");
  // Drops the e and U+0663, a digit outside the typed range. The filter judges single characters,
  // not the number they form, so the minus lands in the middle of the text.
  Commit(entry(), "-1.5e3\u0663");
  EXPECT_EQ(entry()->text(), "95-1.53");
}

// paste() inserts without a key press or an input-method event, the two kinds the filter looks at.
TEST_P(EntryFilterTest, PastedTextArrivesUnfiltered) {
  QApplication::clipboard()->setText("1e3 x");
  entry()->paste();
  EXPECT_EQ(entry()->text(), "1e3 x");
}

// Insert types no character, so unlike Ctrl+V the press passes the handler by and the entry
// pastes.
TEST_P(EntryFilterTest, ShiftInsertPastesUnfiltered) {
  QApplication::clipboard()->setText("1e3 x");
  Key(Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(entry()->text(), "1e3 x");
}

// A drop comes as drag events, which the filter lets through untouched.
TEST_P(EntryFilterTest, ADropInsertsTheTextUnfiltered) {
  Drop(entry(), "1e3 x");
  EXPECT_EQ(entry()->text(), "1e3 x");
}

INSTANTIATE_TEST_SUITE_P(Entries, EntryFilterTest,
                         testing::Values("Text1", "Text3", "Text4", "Text6"));

// Text that arrives without a key press is read as a number like typed text.
using EntryInputTest = FormTest;

// The paste and the drops keep their units and exponent, so reading the number has to cope with
// them. The commit is filtered on the way in: its space and letters go and "-20" lands. Command1
// needs Text1 alone here, Command3 the values that follow.
TEST_F(EntryInputTest, PastedDroppedAndCommittedTextIsReadAsANumber) {
  QApplication::clipboard()->setText("10 %");
  Entry("Text1")->setFocus();
  QTest::keyClick(Entry("Text1"), Qt::Key_Insert, Qt::ShiftModifier);
  Click("Command1");
  EXPECT_EQ(Caption("Label11"), "1.29");
  Drop(Entry("Text3"), "1e3 Hz");
  Drop(Entry("Text4"), "10");
  Commit(Entry("Text6"), "-20 dB");
  Click("Command3");
  EXPECT_EQ(Caption("Label20"), "2.");
}

using FocusKeysTest = FormTest;

TEST_F(FocusKeysTest, TabLeavesAnEntry) {
  // An inactive window has no focus widget to report, so the window must be active before Tab is
  // sent. Tab has no typed code, which leaves it to Qt's focus handling.
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get(), ScaledDeadlineMs(kWindowSystemDeadlineMs)));
  Entry("Text1")->setFocus();
  QTest::keyClick(Entry("Text1"), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Control("Command4"));
}

}  // namespace
}  // namespace kalvestro
