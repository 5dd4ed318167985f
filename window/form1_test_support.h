#pragma once

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <memory>

#include "window/form1.h"

namespace kalvestro {

// A deadline for a wait: the base, longer in proportion as the machine is busier than it has
// processors, so that a busy machine is not taken for a slow window.
int ScaledDeadlineMs(int baseMs);
// The base deadline of a wait for the window system.
inline constexpr int kWindowSystemDeadlineMs = 5000;

// A shown Form1 driven as a user drives it. Its timer is stopped, so a test decides when a tick
// comes; Tick() is one.
class FormTest : public testing::Test {
 protected:
  void SetUp() override;

  QWidget* Control(const char* name) const;
  QLineEdit* Entry(const char* name) const;
  QPushButton* Button(const char* name) const;
  QString Caption(const char* labelName) const;

  void Type(const char* entryName, const QString& keys) const;
  void Click(const char* buttonName) const;
  void Tick() const { form_->Timer2_Timer(); }
  bool IsBusy(const char* buttonName) const;
  bool IsIdle(const char* buttonName) const;

  // The typical use: p(FA) 10 %, BW 1000, RC 10, Si/Ni -20 dB; q and d calculated.
  void EnterTypicalUse() const;
  // The same, then the p(Riv.) request served by a tick.
  void CalculateTypicalUse() const;

  std::unique_ptr<Form1> form_;
};

}  // namespace kalvestro
