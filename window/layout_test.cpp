/*
 * Checks a shown Form1 against a table of positions, sizes and captions, then its fonts, colours,
 * control types, focus order and accessible names. Controls are found by object name, so a name in
 * the table has to match the widget's exactly, index in parentheses included. Tests of the initial
 * size and the running timer build a Form1 of their own, because the fixture has shown its window
 * and stopped its timer.
 */
#include <QApplication>
#include <QFontInfo>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <vector>

#include "window/caption_button.h"
#include "window/caption_label.h"
#include "window/form1_test_support.h"
#include "window/key_filter.h"
#include "window/shape_outline.h"

namespace kalvestro {
namespace {

// Where a control sits, in logical pixels; a size of 0 x 0 marks a label that sizes to its text.
struct Placement {
  const char* name;
  int x;
  int y;
  int width;
  int height;
  // Null leaves the caption unchecked, as for shapes and pictures; an empty string demands an
  // empty caption.
  const char* caption;
};

// Positions count from the control's parent, so Picture1(1) at 0, 0 stands in the corner of its
// holder and not of the window.
const std::vector<Placement> kPlacements = {
    {"Label21", 192, 32, 0, 0, "    KALVESTRO:  p(Riv) = f [ BW; RC; S/N; p(FA) ]"},
    {"Label4", 272, 80, 537, 57, "Processo valido per Si/Ni < -15 dB e d < 40"},
    {"Shape4(2)", 24, 144, 261, 297, nullptr},
    {"Shape4(0)", 292, 144, 261, 297, nullptr},
    {"Shape4(1)", 560, 144, 261, 297, nullptr},
    {"Label22(3)", 48, 154, 0, 0, "Ingresso dati"},
    {"Label22(0)", 320, 152, 0, 0, "Impostazione p(FA)"},
    {"Label22(1)", 584, 160, 0, 0, "p(Riv.) di previsione"},
    {"Command3", 64, 184, 81, 33, "calcolo var.  d "},
    {"Command1", 424, 184, 81, 33, "calcolo var. ( q )"},
    {"Command4", 624, 184, 81, 33, "calcolo var. p(Riv.)"},
    {"Text3", 76, 232, 49, 28, ""},
    {"Label5", 152, 240, 0, 0, "BW -banda Hz-"},
    {"Text4", 76, 272, 49, 28, ""},
    {"Label6", 152, 280, 0, 0, "RC   Sec."},
    {"Text6", 80, 312, 49, 32, ""},
    {"Label17", 144, 320, 0, 0, "Si/Ni dB "},
    {"Shape3", 64, 360, 169, 65, nullptr},
    {"Label9", 88, 368, 0, 0, "calcolo del \"d\""},
    {"Label29", 104, 396, 22, 24, "d ="},
    {"Label20", 168, 392, 0, 0, ""},
    {"Label1", 304, 240, 0, 0, "p(FA) impostato %"},
    {"Text1", 440, 232, 49, 25, ""},
    {"Label3", 376, 264, 0, 0, "  da  0.1 %    a   49 %"},
    {"Shape1", 336, 360, 169, 65, nullptr},
    {"Label8", 368, 368, 0, 0, "calcolo del \"q\""},
    {"Label10", 368, 392, 25, 17, "q ="},
    {"Label11", 424, 392, 0, 0, ""},
    {"Command2", 736, 248, 81, 33, "Reset"},
    {"Label2", 600, 328, 0, 0, "valido per d < 40"},
    {"Shape2(1)", 592, 360, 169, 65, nullptr},
    {"Label12(1)", 616, 368, 105, 17, "dato calcolato"},
    {"Label26", 616, 392, 0, 0, "p(Riv.) ="},
    {"Label27", 680, 392, 57, 17, ""},
    {"Picture1(0)", 864, 592, 145, 81, nullptr},
    {"Picture1(1)", 0, 0, 145, 105, nullptr},
    {"Label23", 792, 656, 65, 17, "ZEK 2017"},
};

using LayoutTest = FormTest;

TEST_F(LayoutTest, EveryControlStandsWhereTheLayoutPutsIt) {
  for (const Placement& p : kPlacements) {
    SCOPED_TRACE(p.name);
    const QWidget* control = Control(p.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->pos(), QPoint(p.x, p.y));
    // Labels that size to their text depend on the font, so no fixed size is asked of them;
    // NoLabelClipsItsCaption checks that they are large enough.
    if (p.width != 0) {
      EXPECT_EQ(control->size(), QSize(p.width, p.height));
    }
    if (p.caption != nullptr) {
      const auto* label = qobject_cast<const QLabel*>(control);
      const auto* button = qobject_cast<const QPushButton*>(control);
      // An entry is neither label nor button and compares as an empty string here; its own text is
      // read in StartsIdleWithBlankDisplaysAndTheTimerRunning.
      EXPECT_EQ(label ? label->text() : button ? button->text() : QString(), p.caption);
    }
  }
}

TEST_F(LayoutTest, NoLabelClipsItsCaption) {
  for (const Placement& p : kPlacements) {
    const auto* label = qobject_cast<const QLabel*>(Control(p.name));
    // Skips controls that are not labels, and the label showing the picture, which has no caption
    // to clip. The width is measured for the text on a single line.
    if (label != nullptr && label->pixmap().isNull()) {
      EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << p.name;
      EXPECT_GE(label->height(), label->fontMetrics().height()) << p.name;
    }
  }
}

TEST_F(LayoutTest, ThePictureIsTheSubmarineClippedByItsHolder) {
  const auto* picture = qobject_cast<const QLabel*>(Control("Picture1(1)"));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->parentWidget(), Control("Picture1(0)"));
  // The label is 145 x 105 but its holder only 145 x 81, so the lowest 24 rows of the label are
  // cut off; the picture, 78 high, still fits.
  EXPECT_EQ(picture->pixmap().size(), QSize(142, 78));
  EXPECT_FALSE(form_->windowIcon().isNull());
}

TEST_F(LayoutTest, TheWindowIsForm1InTheSubstituteBoldFont) {
  EXPECT_EQ(form_->windowTitle(), "Form1");
  EXPECT_EQ(form_->objectName(), "Form1");
  // QFontInfo describes the font the system really picked, whereas QFont would just repeat the
  // request. The button below has a smaller size of its own, 8.25 points against the window's 12.
  const QFontInfo used(form_->font());
  EXPECT_TRUE(used.bold());
  EXPECT_EQ(used.pointSizeF(), 12.0);
  EXPECT_NE(used.family(), "MS Sans Serif") << "a substitute takes its place on Linux";
  const QFontInfo button(Control("Command1")->font());
  EXPECT_EQ(button.pointSizeF(), 8.25);
}

// Named after the family it gets, a font needs no search for stand-ins of a missing one.
TEST_F(LayoutTest, EveryControlsFontNamesTheFamilyItGets) {
  for (const QWidget* control : form_->findChildren<QWidget*>()) {
    SCOPED_TRACE(control->objectName().toStdString());
    // The left side is the family matched, the right the one asked for; they differ as soon as a
    // substitute steps in.
    EXPECT_EQ(QFontInfo(control->font()).family().toStdString(),
              control->font().family().toStdString());
  }
}

TEST_F(LayoutTest, ColoursAreReadBlueGreenRed) {
  EXPECT_EQ(Button("Command1")->palette().color(QPalette::Button), QColor(0, 255, 0));
  Click("Command4");
  // Red tells the byte order apart: read the other way round it would come out blue, while the
  // green and the grey look the same both ways. The timer is stopped, so no tick turns the button
  // back before this check.
  EXPECT_EQ(Button("Command4")->palette().color(QPalette::Button), QColor(255, 0, 0));
  EXPECT_EQ(Control("Label2")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(Control("Label21")->palette().color(QPalette::WindowText), QColor(64, 64, 64));
}

// findChild and qobject_cast go by Qt's meta-object, so these lookups tell a class from its base
// only while it declares Q_OBJECT. Without that, a search for a CaptionLabel could match a plain
// QLabel.
TEST_F(LayoutTest, ControlsAreFoundByTheirOwnType) {
  QObject* form = form_.get();
  EXPECT_EQ(qobject_cast<Form1*>(form), form_.get());
  EXPECT_STREQ(form_->metaObject()->className(), "kalvestro::Form1");
  for (const char* display : {"Label11", "Label20", "Label27"}) {
    EXPECT_NE(form_->findChild<CaptionLabel*>(display), nullptr) << display;
  }
  for (const char* button : {"Command1", "Command2", "Command3", "Command4"}) {
    EXPECT_NE(form_->findChild<CaptionButton*>(button), nullptr) << button;
  }
  for (const char* shape :
       {"Shape4(0)", "Shape4(1)", "Shape4(2)", "Shape1", "Shape2(1)", "Shape3"}) {
    EXPECT_NE(form_->findChild<ShapeOutline*>(shape), nullptr) << shape;
  }
  EXPECT_NE(form_->findChild<KeyFilter*>(), nullptr);
  // The counter-check: a label must not pass for a shape.
  EXPECT_EQ(qobject_cast<ShapeOutline*>(Control("Label11")), nullptr);
}

// Restored, the window holds the whole layout, up to its furthest control edge, as far as the
// screen's free area does.
TEST_F(LayoutTest, TheRestoredWindowHasTheLayoutsSize) {
  // The furthest edges are those of Picture1(0): 864 + 145 = 1009 across and 592 + 81 = 673 down,
  // so this must follow any change to that row. On a smaller screen each dimension is cut
  // separately to the free area.
  const QSize layout(1009, 673);
  Form1 restored;
  EXPECT_EQ(restored.size(), layout.boundedTo(QGuiApplication::primaryScreen()->availableSize()));
}

TEST_F(LayoutTest, StartsIdleWithBlankDisplaysAndTheTimerRunning) {
  // A new window, since the fixture has stopped the timer of its own. No events are handled before
  // the checks end, so no tick can change what they see.
  Form1 fresh;
  for (const char* display : {"Label11", "Label20", "Label27"}) {
    EXPECT_EQ(qobject_cast<QLabel*>(fresh.findChild<QWidget*>(display))->text(), "") << display;
  }
  for (const char* entry : {"Text1", "Text3", "Text4", "Text6"}) {
    EXPECT_EQ(qobject_cast<QLineEdit*>(fresh.findChild<QWidget*>(entry))->text(), "") << entry;
  }
  for (const char* button : {"Command1", "Command3", "Command4"}) {
    EXPECT_TRUE(IsIdle(button)) << button;
  }
  const auto* timer = fresh.findChild<QTimer*>("Timer2");
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 1000);
  EXPECT_EQ(fresh.State().q, 0.0);
  EXPECT_EQ(fresh.State().d, 0.0);
  EXPECT_EQ(fresh.State().pRaw, 0.0);
}

TEST_F(LayoutTest, OpensWithTheFocusOnCommand1) {
  // Focus is reported for the active window only, so the test waits for activation before asking.
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get(), ScaledDeadlineMs(kWindowSystemDeadlineMs)));
  EXPECT_EQ(QApplication::focusWidget(), Control("Command1"));
}

TEST_F(LayoutTest, TabFollowsTheFocusOrder) {
  // Command1 stands at both ends, which also checks that the chain closes into a ring.
  const std::vector<const char*> order = {"Command1",    "Command3", "Text4",   "Text3",
                                          "Text1",       "Command4", "Text6",   "Picture1(0)",
                                          "Picture1(1)", "Command2", "Command1"};
  QWidget* current = Control(order.front());
  for (std::size_t i = 1; i < order.size(); ++i) {
    current = current->nextInFocusChain();
    // Qt's chain runs through the labels and shapes as well; those that take no focus are stepped
    // over, as Tab does.
    while (current->focusPolicy() == Qt::NoFocus) {
      current = current->nextInFocusChain();
    }
    EXPECT_EQ(current->objectName(), order[i]) << "after " << order[i - 1];
  }
}

// The names match the captions of the labels beside the controls, with runs of spaces reduced to
// one and the ends trimmed: "RC   Sec." becomes "RC Sec." and "Si/Ni dB " loses its last space.
TEST_F(LayoutTest, EntriesAndDisplaysHaveAccessibleNames) {
  const std::vector<std::pair<const char*, const char*>> names = {
      {"Text1", "p(FA) impostato %"}, {"Text3", "BW -banda Hz-"}, {"Text4", "RC Sec."},
      {"Text6", "Si/Ni dB"},          {"Label11", "q ="},         {"Label20", "d ="},
      {"Label27", "p(Riv.) ="}};
  for (const auto& [control, name] : names) {
    EXPECT_EQ(Control(control)->accessibleName(), name) << control;
  }
}

}  // namespace
}  // namespace kalvestro
