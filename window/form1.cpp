#include "window/form1.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <vector>

#include "arith/detection_index.h"
#include "arith/detection_percent.h"
#include "arith/threshold.h"
#include "text/accept_key.h"
#include "text/display_patterns.h"
#include "text/format_pattern.h"
#include "text/read_number.h"
#include "window/application_identity.h"
#include "window/button_colours.h"
#include "window/caption_label.h"
#include "window/control_factory.h"
#include "window/control_table.h"
#include "window/decimal_point_hint.h"
#include "window/key_filter.h"
#include "window/light_palette.h"

namespace kalvestro {
namespace {

constexpr int kTimerIntervalMs = 1000;
// One that paints a button's back colour on every platform.
constexpr const char* kButtonStyle = "Fusion";

double ReadEntry(const QLineEdit* entry) {
  return ReadNumber(entry->text().toStdString());
}

template <typename Control>
Control* Find(const QWidget* form, const char* name) {
  auto* control = form->findChild<Control*>(name);
  Q_ASSERT(control != nullptr);
  return control;
}

// The controls lie on a surface that scrolls where the window is smaller than the layout, as on a
// small screen.
QScrollArea* AddScroller(QWidget* form) {
  auto* scroller = new QScrollArea(form);
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setFocusPolicy(Qt::NoFocus);
  scroller->setWidgetResizable(true);
  scroller->setWidget(new QWidget);
  return scroller;
}

Qt::ScrollBarPolicy Bar(bool needed) {
  return needed ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
}

// Up to the furthest edge of any control.
QSize LayoutExtent(const QWidget* surface) {
  return QRect(QPoint(0, 0), surface->childrenRect().bottomRight()).size();
}

}  // namespace

Form1::Form1(QWidget* parent)
    : QWidget(parent),
      decimalSeparator_(QLocale::system().decimalPoint().toStdString()),
      keyFilter_(new KeyFilter(this)),
      scroller_(AddScroller(this)),
      surface_(scroller_->widget()),
      Timer2(new QTimer(this)) {
  setObjectName(kFormName);
  setWindowTitle(kFormCaption);
  setWindowIcon(ApplicationIcon());
  setPalette(LightPalette());
  setFont(ControlFont(kFormFontPoints));
  BuildControls();
  // Restored, or where no window manager maximizes it, the window shows the whole layout, as far
  // as the screen's free area holds it.
  resize(surface_->minimumSize().boundedTo(screen()->availableSize()));
  ConnectHandlers();
  Command1->setFocus();
  Timer2->setObjectName("Timer2");
  Timer2->setInterval(kTimerIntervalMs);
  Timer2->start();
}

// The bars are chosen here, before the scroller takes the new size: left to the scroller, they
// would follow a painting late, so a window that holds the layout would first show them. The room
// is the window's own size, not the event's: on X, when two configurations of the window are
// queued, Qt delivers the first one's size to a window that already has the second, and no event
// follows for the second.
void Form1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const QSize room = size();
  const QSize layout = surface_->minimumSize();
  const int bar = scroller_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroller_);
  bool across = room.width() < layout.width();
  bool down = room.height() < layout.height();
  // One bar takes room from the other direction.
  down = down || (across && room.height() - bar < layout.height());
  across = across || (down && room.width() - bar < layout.width());
  scroller_->setHorizontalScrollBarPolicy(Bar(across));
  scroller_->setVerticalScrollBarPolicy(Bar(down));
  scroller_->setGeometry(rect());
}

void Form1::BuildControls() {
  QStyle* buttonStyle = QStyleFactory::create(kButtonStyle);
  buttonStyle->setParent(this);
  std::vector<std::pair<int, QWidget*>> focusChain;
  for (const ControlRow& row : ControlTable()) {
    QWidget* parent = row.parent != nullptr ? Find<QWidget>(this, row.parent) : surface_;
    QWidget* control = CreateControl(row, parent, buttonStyle);
    if (row.focusOrder != kNoFocus) {
      focusChain.emplace_back(row.focusOrder, control);
    }
  }
  ArrangeFocus(std::move(focusChain));
  surface_->setMinimumSize(LayoutExtent(surface_));
  decimalPointHint_ = new DecimalPointHint(surface_);
  FindControls();
}

void Form1::ArrangeFocus(std::vector<std::pair<int, QWidget*>> focusChain) {
  std::sort(focusChain.begin(), focusChain.end());
  for (std::size_t i = 1; i < focusChain.size(); ++i) {
    setTabOrder(focusChain[i - 1].second, focusChain[i].second);
  }
}

void Form1::FindControls() {
  Text1 = Find<QLineEdit>(this, "Text1");
  Text3 = Find<QLineEdit>(this, "Text3");
  Text4 = Find<QLineEdit>(this, "Text4");
  Text6 = Find<QLineEdit>(this, "Text6");
  Label11 = Find<CaptionLabel>(this, "Label11");
  Label20 = Find<CaptionLabel>(this, "Label20");
  Label27 = Find<CaptionLabel>(this, "Label27");
  Command1 = Find<QPushButton>(this, "Command1");
  Command2 = Find<QPushButton>(this, "Command2");
  Command3 = Find<QPushButton>(this, "Command3");
  Command4 = Find<QPushButton>(this, "Command4");
}

void Form1::ConnectHandlers() {
  connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
  connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
  connect(Timer2, &QTimer::timeout, this, &Form1::Timer2_Timer);
  keyFilter_->Watch(Text1, std::bind_front(&Form1::text1_KeyPress, this));
  keyFilter_->Watch(Text3, std::bind_front(&Form1::text3_KeyPress, this));
  keyFilter_->Watch(Text4, std::bind_front(&Form1::text4_KeyPress, this));
  keyFilter_->Watch(Text6, std::bind_front(&Form1::text6_KeyPress, this));
  connect(keyFilter_, &KeyFilter::Filtered, decimalPointHint_, &DecimalPointHint::Answer);
}

QString Form1::Display(double value, std::string_view pattern) const {
  return QString::fromStdString(FormatPattern(value, pattern, decimalSeparator_));
}

void Form1::Command1_Click() {
  const OneAnnouncement announcement{Label11};
  Label27->SetCaption({});
  SetBackColour(Command1, kBusyColour);
  Label11->SetCaption({});
  s1();
}

void Form1::s1() {
  const double pfa = ReadEntry(Text1);
  if (SearchThreshold(pfa, state_) == SearchOutcome::AboveLimit) {
    Text1->clear();
  }
  Label11->SetCaption(Display(state_.q, kThresholdPattern));
  SetBackColour(Command1, kIdleColour);
}

void Form1::Command2_Click() {
  Label11->SetCaption({});
  Label20->SetCaption({});
  Label27->SetCaption({});
  Text1->clear();
  Text3->clear();
  Text4->clear();
  Text6->clear();
}

void Form1::Command3_Click() {
  const OneAnnouncement announcement{Label20};
  Label20->SetCaption({});
  const double bw = ReadEntry(Text3);
  const double rc = ReadEntry(Text4);
  const double snrDb = ReadEntry(Text6);
  const Calculation index = DetectionIndex(bw, rc, snrDb);
  if (index.outcome == CalcOutcome::Computed) {
    state_.d = index.value;
    Label20->SetCaption(Display(index.value, kIndexPattern));
  }
}

// The red back colour is the request itself: the next tick serves it. Every click is told the
// request is pending, though a second one changes nothing.
void Form1::Command4_Click() {
  SetBackColour(Command4, kBusyColour);
  Label27->SetCaption({});
  AnnounceState(Command4);
}

void Form1::Timer2_Timer() {
  if (HasBackColour(Command4, kBusyColour)) {
    s3();
  }
}

void Form1::s3() {
  const OneAnnouncement announcement{Label27};
  const Calculation percent = DetectionPercent(state_);
  if (percent.outcome == CalcOutcome::Computed) {
    Label27->SetCaption(Display(percent.value, kPercentPattern));
  }
  SetBackColour(Command4, kIdleColour);
}

void Form1::text1_KeyPress(std::int16_t& keyAscii) {
  AcceptKey(keyAscii);
}
void Form1::text3_KeyPress(std::int16_t& keyAscii) {
  AcceptKey(keyAscii);
}
void Form1::text4_KeyPress(std::int16_t& keyAscii) {
  AcceptKey(keyAscii);
}
void Form1::text6_KeyPress(std::int16_t& keyAscii) {
  AcceptKey(keyAscii);
}

}  // namespace kalvestro
