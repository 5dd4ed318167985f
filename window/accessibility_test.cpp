/*
 * Types into a form, clicks its buttons, and compares the accessible names and descriptions of its
 * controls, then the texts of notifications as they show. AccessibilityTest reads names and
 * descriptions through Qt's accessibility interfaces. AnnouncementTest adds an event filter on the
 * whole application that gathers notification texts in a list. Taking the list empties it, so an
 * expectation covers what was spoken since the one before. A request made with Command4 is served
 * at Tick(), so several tests look both between click and tick and after the tick.
 */
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <string>
#include <utility>
#include <vector>

#include "window/announcer.h"
#include "window/form1_test_support.h"

// What a screen reader is told, read through Qt's accessibility interfaces. Qt sends the events
// that announce each change only through a platform bridge, never on the offscreen platform.

namespace kalvestro {
namespace {

class AccessibilityTest : public FormTest {
 protected:
  QString Told(const char* control, QAccessible::Text what) const {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(Control(control));
    // Without an interface the marker text comes back, so an equality check fails with that text
    // in its message instead of the test dereferencing null.
    return iface != nullptr ? iface->text(what) : QString("<no interface>");
  }
  QString Name(const char* control) const { return Told(control, QAccessible::Name); }
  QString Description(const char* control) const { return Told(control, QAccessible::Description); }
};

TEST_F(AccessibilityTest, DisplaysReadTheirCaptionAndValue) {
  EXPECT_EQ(Name("Label11"), "q =");
  EXPECT_EQ(Name("Label20"), "d =");
  EXPECT_EQ(Name("Label27"), "p(Riv.) =");
  CalculateTypicalUse();
  EXPECT_EQ(Name("Label11"), "q = 1.29");
  EXPECT_EQ(Name("Label20"), "d = 2.");
  // Makes sure the caption really is padded; otherwise the next check would not show that the name
  // drops the padding.
  ASSERT_EQ(Caption("Label27"), "   54.95");
  EXPECT_EQ(Name("Label27"), "p(Riv.) = 54.95");
  // The click blanks Label27 until the tick, so the name falls back to the spoken caption alone.
  Click("Command4");
  EXPECT_EQ(Name("Label27"), "p(Riv.) =");
  Click("Command2");
  EXPECT_EQ(Name("Label11"), "q =");
  EXPECT_EQ(Name("Label20"), "d =");
}

TEST_F(AccessibilityTest, ALoneSeparatorAndASignAreReadToo) {
  // With no p(FA) entered the display shows a lone ".", which is not blank, so it is read as the
  // value.
  Click("Command1");
  EXPECT_EQ(Name("Label11"), "q = .");
  Type("Text3", "100");
  Type("Text4", "-1");
  Type("Text6", "-15");
  Click("Command3");
  EXPECT_EQ(Name("Label20"), "d = -.2");
}

// A handler announces a display once, when it ends: the name is still the one of what it shows.
TEST_F(AccessibilityTest, AnIndexNotCalculatedIsReadBlankAfterAValue) {
  EnterTypicalUse();
  // The name must hold a value first, or the bare "d =" at the end could come from a display that
  // was not yet written.
  ASSERT_EQ(Name("Label20"), "d = 2.");
  // With Text3 empty the click calculates no index and leaves the display blank.
  Entry("Text3")->clear();
  Click("Command3");
  EXPECT_EQ(Caption("Label20"), "");
  EXPECT_EQ(Name("Label20"), "d =");
}

TEST_F(AccessibilityTest, APendingRequestIsDescribedUntilServed) {
  EnterTypicalUse();
  EXPECT_EQ(Description("Command4"), "");
  Click("Command4");
  EXPECT_EQ(Description("Command4"), "in calcolo");
  Click("Command2");
  EXPECT_EQ(Description("Command4"), "in calcolo") << "Reset leaves the request pending";
  // Serving the request turns the button back to its idle colour, and setting that colour is what
  // clears the description.
  Tick();
  EXPECT_EQ(Description("Command4"), "");
  EXPECT_EQ(Description("Command1"), "") << "q is calculated at once";
  EXPECT_EQ(Description("Command3"), "");
}

TEST_F(AccessibilityTest, ASkippedRequestIsNoLongerDescribedEither) {
  // These entries give d = 2000, beyond the 40 up to which a probability is calculated. The tick
  // then leaves Label27 blank, but it must still end the busy state.
  Type("Text3", "100000");
  Type("Text4", "10");
  Type("Text6", "-15");
  Click("Command3");
  Click("Command4");
  Tick();
  EXPECT_EQ(Caption("Label27"), "");
  EXPECT_EQ(Description("Command4"), "");
}

TEST_F(AccessibilityTest, NothingFocusableIsUnnamed) {
  // The search goes through all descendants, not just direct children, so controls nested in
  // containers are checked too.
  for (QWidget* control : form_->findChildren<QWidget*>()) {
    if (control->focusPolicy() != Qt::NoFocus) {
      EXPECT_NE(Name(qPrintable(control->objectName())), "") << qPrintable(control->objectName());
    }
  }
  EXPECT_EQ(Name("Picture1(0)"), "Sottomarino");
  EXPECT_EQ(Name("Picture1(1)"), "Sottomarino");
  EXPECT_EQ(Name("Command4"), "calcolo var. p(Riv.)");
}

// What a screen reader speaks of itself: each notification as it shows, read at that moment.
class Announcements : public QObject {
 public:
  // A filter on the application sees events for objects of its thread whenever they were made, so
  // it also catches announcers that are created at their first announcement.
  Announcements() { qApp->installEventFilter(this); }
  ~Announcements() override { qApp->removeEventFilter(this); }
  Announcements(const Announcements&) = delete;
  Announcements& operator=(const Announcements&) = delete;

  // Hands over the texts heard so far and leaves the list empty for the next expectation.
  std::vector<std::string> Take() { return std::exchange(heard_, {}); }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      // Show events come from ordinary widgets too, so the role picks out the notifications. The
      // text has to be read here, since an announcer hides again at once and its next announcement
      // replaces the text.
      QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
      if (iface != nullptr && iface->role() == QAccessible::Notification) {
        heard_.push_back(iface->text(QAccessible::Name).toStdString());
      }
    }
    // The event is only observed: returning true would keep it from the widget being shown.
    return false;
  }

 private:
  std::vector<std::string> heard_;
};

class AnnouncementTest : public AccessibilityTest {
 protected:
  void SetUp() override {
    AccessibilityTest::SetUp();
    // Drops whatever was spoken while the base class set up, so a test starts from an empty list.
    announcements_.Take();
  }
  std::vector<std::string> Announced() { return announcements_.Take(); }

  // Built with the fixture, before SetUp() runs, so it is already listening by then.
  Announcements announcements_;
};

using Spoken = std::vector<std::string>;

TEST_F(AnnouncementTest, EachResultIsAnnouncedOnceAndAPendingRequestAtEachClick) {
  Type("Text1", "10");
  Click("Command1");
  // The whole list is compared, so a second announcement of the same result would fail as surely
  // as a wrong one.
  EXPECT_EQ(Announced(), Spoken{"q = 1.29"}) << "not the blanking, nor the button's red";
  Type("Text3", "1000");
  Type("Text4", "10");
  Type("Text6", "-20");
  Click("Command3");
  EXPECT_EQ(Announced(), Spoken{"d = 2."});
  Click("Command4");
  EXPECT_EQ(Announced(), Spoken{"in calcolo"});
  Click("Command4");
  EXPECT_EQ(Announced(), Spoken{"in calcolo"}) << "still pending";
  Tick();
  EXPECT_EQ(Announced(), Spoken{"p(Riv.) = 54.95"});
  // A second tick finds no request pending, so it has nothing to say.
  Tick();
  EXPECT_EQ(Announced(), Spoken{}) << "a request is served once";
  Click("Command2");
  EXPECT_EQ(Announced(), Spoken{}) << "Reset calculates nothing";
  // Announcers stay as children of the controls that spoke. By now Label11, Label20, Label27 and
  // Command4 have each made one.
  for (const Announcer* announcer : form_->findChildren<Announcer*>()) {
    EXPECT_FALSE(announcer->isVisible()) << "the window shows no announcement";
  }
}

// The answer to a calculation that gives no value is what its display shows all the same.
TEST_F(AnnouncementTest, ACalculationWithoutAValueIsAnsweredToo) {
  Click("Command1");
  EXPECT_EQ(Announced(), Spoken{"q = ."});
  Type("Text1", "60");
  Click("Command1");
  EXPECT_EQ(Announced(), Spoken{"q = ."}) << "above the limit, the last q again";
  Type("Text3", "100000");
  Type("Text4", "10");
  Type("Text6", "-15");
  Click("Command3");
  EXPECT_EQ(Announced(), Spoken{"d = 2000."});
  Click("Command4");
  Tick();
  // Nothing was taken between click and tick, so both texts are here in the order they were
  // spoken. The outer parentheses keep the macro from splitting its argument at the comma inside
  // the braces.
  EXPECT_EQ(Announced(), (Spoken{"in calcolo", "p(Riv.) ="})) << "d beyond 40";
  Entry("Text3")->clear();
  Click("Command3");
  EXPECT_EQ(Announced(), Spoken{"d ="});
}

}  // namespace
}  // namespace kalvestro
