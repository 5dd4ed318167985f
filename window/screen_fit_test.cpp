#include <QApplication>
#include <QEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "window/control_table.h"
#include "window/form1_test_support.h"

namespace kalvestro {
namespace {

// The layout's furthest control edge: the picture holder's bottom right corner.
constexpr QSize kLayoutExtent(1009, 673);
constexpr int kTabsAroundTheWindow = 10;

// Whether a widget has been painted.
class PaintWatch : public QObject {
  Q_OBJECT

 public:
  explicit PaintWatch(QWidget* watched) : QObject(watched) { watched->installEventFilter(this); }
  bool Painted() const { return painted_; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    painted_ = painted_ || event->type() == QEvent::Paint;
    return false;
  }

 private:
  bool painted_ = false;
};

// The window as it opens, maximized on the run's screen (see CMakeLists.txt).
class ScreenFitTest : public FormTest {
 protected:
  void SetUp() override {
    form_ = std::make_unique<Form1>();
    form_->findChild<QTimer*>("Timer2")->stop();
    scroller_ = form_->findChild<QScrollArea*>();
    ASSERT_NE(scroller_, nullptr);
    acrossPaints_ = new PaintWatch(scroller_->horizontalScrollBar());
    downPaints_ = new PaintWatch(scroller_->verticalScrollBar());
    form_->showMaximized();
    ASSERT_TRUE(
        QTest::qWaitForWindowExposed(form_.get(), ScaledDeadlineMs(kWindowSystemDeadlineMs)));
    QApplication::processEvents();
  }

  static bool ScreenHoldsTheLayout() {
    const QSize available = QGuiApplication::primaryScreen()->availableSize();
    return available.width() >= kLayoutExtent.width() &&
           available.height() >= kLayoutExtent.height();
  }

  // Whether the whole control is in view; a picture in a holder, as far as its holder shows it.
  bool InView(const QWidget* control) const {
    const QWidget* shown = control;
    while (shown->parentWidget() != scroller_->widget()) {
      shown = shown->parentWidget();
    }
    const QRect inViewport(shown->mapTo(scroller_->viewport(), QPoint(0, 0)), shown->size());
    return scroller_->viewport()->rect().contains(inViewport);
  }

  QScrollArea* scroller_ = nullptr;
  const PaintWatch* acrossPaints_ = nullptr;
  const PaintWatch* downPaints_ = nullptr;
};

// Runs only on a screen that holds the layout (see CMakeLists.txt).
class ScreenRunLargeFitTest : public ScreenFitTest {};

TEST_F(ScreenFitTest, TheWindowFillsTheScreenAndKeepsItsTitle) {
  EXPECT_EQ(form_->frameGeometry().size(), QGuiApplication::primaryScreen()->availableSize());
  EXPECT_EQ(form_->windowTitle(), "Form1");
}

TEST_F(ScreenFitTest, ScrollBarsShowOnlyWhereTheScreenIsSmallerThanTheLayout) {
  const QSize available = QGuiApplication::primaryScreen()->availableSize();
  EXPECT_EQ(scroller_->horizontalScrollBar()->isVisible(),
            available.width() < kLayoutExtent.width());
  EXPECT_EQ(scroller_->verticalScrollBar()->isVisible(),
            available.height() < kLayoutExtent.height());
}

// On X, Qt can hand the window a resize event with the size of an earlier configuration while the
// window already has its newest one, and send none for that: the bars follow the window's size.
TEST_F(ScreenFitTest, AResizeEventWithAStaleSizeLeavesTheBarsOfTheWindowsSize) {
  const QSize available = QGuiApplication::primaryScreen()->availableSize();
  QResizeEvent stale(QSize(312, 213), form_->size());
  QApplication::sendEvent(form_.get(), &stale);
  EXPECT_EQ(scroller_->horizontalScrollBar()->isVisible(),
            available.width() < kLayoutExtent.width());
  EXPECT_EQ(scroller_->verticalScrollBar()->isVisible(),
            available.height() < kLayoutExtent.height());
}

// A bar the window ends without never shows, not even in its first painting.
TEST_F(ScreenFitTest, TheFirstPaintingShowsTheBarsThatStay) {
  EXPECT_EQ(acrossPaints_->Painted(), scroller_->horizontalScrollBar()->isVisible());
  EXPECT_EQ(downPaints_->Painted(), scroller_->verticalScrollBar()->isVisible());
}

// Restored, the window is as large as the layout, within the screen's free area.
TEST_F(ScreenFitTest, TheNormalSizeIsTheLayoutsWithinTheFreeArea) {
  const QSize available = QGuiApplication::primaryScreen()->availableSize();
  const QSize normal = form_->normalGeometry().size();
  EXPECT_EQ(normal.width(), std::min(kLayoutExtent.width(), available.width()));
  EXPECT_EQ(normal.height(), std::min(kLayoutExtent.height(), available.height()));
}

TEST_F(ScreenRunLargeFitTest, EveryControlStandsWhereItDid) {
  ASSERT_TRUE(ScreenHoldsTheLayout()) << "runs on a screen that holds the layout";
  // The controls' surface lies where the window's client area begins, unscrolled.
  EXPECT_EQ(scroller_->widget()->mapTo(form_.get(), QPoint(0, 0)), QPoint(0, 0));
  for (const ControlRow& row : ControlTable()) {
    EXPECT_TRUE(InView(Control(row.name))) << row.name;
  }
}

TEST_F(ScreenFitTest, EveryControlCanBeScrolledTo) {
  for (const ControlRow& row : ControlTable()) {
    QWidget* control = Control(row.name);
    scroller_->ensureWidgetVisible(control, 0, 0);
    EXPECT_TRUE(InView(control)) << row.name;
  }
}

TEST_F(ScreenFitTest, TabBringsEachControlItFocusesIntoView) {
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get(), ScaledDeadlineMs(kWindowSystemDeadlineMs)));
  Control("Command1")->setFocus();
  for (int i = 0; i < kTabsAroundTheWindow; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(InView(QApplication::focusWidget()))
        << QApplication::focusWidget()->objectName().toStdString();
  }
}

}  // namespace
}  // namespace kalvestro

#include "screen_fit_test.moc"
