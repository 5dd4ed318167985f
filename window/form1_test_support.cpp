/*
 * Finds the window's controls by object name and sends them synthesized Qt key and mouse events,
 * so a test goes through the same event handling as a user. SetUp has to build the window first;
 * the typical-use helpers then fill the entries and click in order.
 */
#include "window/form1_test_support.h"

#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <thread>

#include "window/button_colours.h"

namespace kalvestro {

// Stretches the base by the one-minute load per processor and never shortens it: load 16 on 8
// processors turns 5000 ms into 10000, load 4 leaves 5000. An unknown processor count (0) is taken
// as 1, a failed load reading as no stretch.
int ScaledDeadlineMs(int baseMs) {
  double load = 0;
  const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
  const double busy = getloadavg(&load, 1) == 1 ? load / processors : 1;
  return static_cast<int>(baseMs * std::max(1.0, busy));
}

void FormTest::SetUp() {
  form_ = std::make_unique<Form1>();
  // Stopped before the wait below handles events, so no tick of its own slips into a test.
  form_->findChild<QTimer*>("Timer2")->stop();
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get(), ScaledDeadlineMs(kWindowSystemDeadlineMs)));
}

QWidget* FormTest::Control(const char* name) const {
  // A wrong name is reported here, yet null still goes back to the caller.
  auto* control = form_->findChild<QWidget*>(name);
  EXPECT_NE(control, nullptr) << name;
  return control;
}

QLineEdit* FormTest::Entry(const char* name) const {
  return qobject_cast<QLineEdit*>(Control(name));
}

QPushButton* FormTest::Button(const char* name) const {
  return qobject_cast<QPushButton*>(Control(name));
}

QString FormTest::Caption(const char* labelName) const {
  return qobject_cast<QLabel*>(Control(labelName))->text();
}

void FormTest::Type(const char* entryName, const QString& keys) const {
  QLineEdit* entry = Entry(entryName);
  entry->setFocus();
  QTest::keyClicks(entry, keys);
}

void FormTest::Click(const char* buttonName) const {
  QTest::mouseClick(Button(buttonName), Qt::LeftButton);
}

bool FormTest::IsBusy(const char* buttonName) const {
  return HasBackColour(Button(buttonName), kBusyColour);
}

bool FormTest::IsIdle(const char* buttonName) const {
  return HasBackColour(Button(buttonName), kIdleColour);
}

void FormTest::EnterTypicalUse() const {
  Type("Text1", "10");
  Click("Command1");
  Type("Text3", "1000");
  Type("Text4", "10");
  Type("Text6", "-20");
  Click("Command3");
}

void FormTest::CalculateTypicalUse() const {
  EnterTypicalUse();
  Click("Command4");
  Tick();
}

}  // namespace kalvestro
