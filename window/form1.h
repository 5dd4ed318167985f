/*
 * Declares the widget that owns the calculator's state and hands it out read-only. The KeyPress
 * handlers take the typed code by reference, the form KeyFilter calls, so setting it to 0 drops
 * the key. The click and timer handlers are public, so a caller can run one without an event, as
 * FormTest::Tick does with Timer2_Timer.
 */
#pragma once

#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "arith/calc_state.h"

class QLineEdit;
class QPushButton;
class QResizeEvent;
class QScrollArea;
class QTimer;

namespace kalvestro {

class CaptionLabel;
class DecimalPointHint;
class KeyFilter;

// The calculator's one window: the controls of the layout table and the handlers of their events.
class Form1 : public QWidget {
  Q_OBJECT

 public:
  explicit Form1(QWidget* parent = nullptr);

  // Refers into the window, so it follows later calculations and must not be kept past the
  // window's life.
  const CalcState& State() const { return state_; }

  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  void Timer2_Timer();
  void text1_KeyPress(std::int16_t& keyAscii);
  void text3_KeyPress(std::int16_t& keyAscii);
  void text4_KeyPress(std::int16_t& keyAscii);
  void text6_KeyPress(std::int16_t& keyAscii);

  void s1();
  void s3();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildControls();
  void ArrangeFocus(std::vector<std::pair<int, QWidget*>> focusChain);
  void FindControls();
  void ConnectHandlers();
  QString Display(double value, std::string_view pattern) const;

  CalcState state_;
  std::string decimalSeparator_;
  KeyFilter* keyFilter_ = nullptr;
  DecimalPointHint* decimalPointHint_ = nullptr;
  QScrollArea* scroller_ = nullptr;
  QWidget* surface_ = nullptr;  // holds the controls, in the scroller

  // The control pointers are null until set, so no handler that uses them may run before that.
  QLineEdit* Text1 = nullptr;
  QLineEdit* Text3 = nullptr;
  QLineEdit* Text4 = nullptr;
  QLineEdit* Text6 = nullptr;
  CaptionLabel* Label11 = nullptr;
  CaptionLabel* Label20 = nullptr;
  CaptionLabel* Label27 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;
  QPushButton* Command4 = nullptr;
  QTimer* Timer2 = nullptr;
};

}  // namespace kalvestro
