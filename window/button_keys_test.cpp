/*
 * Sends key events to focused buttons and checks through displays, button state and a click count
 * that Return, keypad Enter and Space press them, that a held Return presses once, and that no
 * button is a default button.
 */
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include "window/form1_test_support.h"

namespace kalvestro {
namespace {

struct PressKey {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};

// Enter carries the keypad modifier, as the key on a numeric keypad does, so the button has to
// press in spite of that modifier.
const PressKey kPressKeys[] = {
    {"Return", Qt::Key_Return, Qt::NoModifier},
    {"Enter", Qt::Key_Enter, Qt::KeypadModifier},
    {"Space", Qt::Key_Space, Qt::NoModifier},
};

using ButtonKeysTest = FormTest;

TEST_F(ButtonKeysTest, ReturnEnterAndSpacePressTheFocusedButton) {
  for (const PressKey& press : kPressKeys) {
    SCOPED_TRACE(press.name);
    // Clears the displays, so the "1.29" below comes from this round's key and not from the round
    // before.
    Click("Command2");
    Type("Text1", "10");
    QPushButton* threshold = Button("Command1");
    threshold->setFocus();
    QTest::keyClick(threshold, press.key, press.modifiers);
    EXPECT_EQ(Caption("Label11"), "1.29");
    QPushButton* probability = Button("Command4");
    probability->setFocus();
    QTest::keyClick(probability, press.key, press.modifiers);
    EXPECT_TRUE(IsBusy("Command4"));
    // Serves the request, so that Command4 is idle again and the next round's busy check depends
    // on its own key.
    Tick();
  }
}

TEST_F(ButtonKeysTest, AHeldReturnPressesOnce) {
  QPushButton* reset = Button("Command2");
  reset->setFocus();
  QSignalSpy clicks(reset, &QPushButton::clicked);
  QKeyEvent first(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // The last argument marks the event as an auto-repeat, which is what tells a held key from a
  // second press.
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
  QApplication::sendEvent(reset, &first);
  QApplication::sendEvent(reset, &repeat);
  QApplication::sendEvent(reset, &repeat);
  EXPECT_EQ(clicks.count(), 1);
}

TEST_F(ButtonKeysTest, NoButtonIsADefaultButton) {
  for (const char* name : {"Command1", "Command2", "Command3", "Command4"}) {
    EXPECT_FALSE(Button(name)->isDefault()) << name;
    EXPECT_FALSE(Button(name)->autoDefault()) << name;
  }
}

}  // namespace
}  // namespace kalvestro
