/*
 * Works the form through its entries, buttons and timer, and checks captions, button colours and
 * the stored q and d. Command1 and Command3 answer within the click. Command4 only records a
 * request: the button turns busy and Label27 goes blank until a tick serves it. Most tests call
 * Tick() themselves, while two start the form's timer and let the event loop deliver the tick.
 * Several tests rely on the stored values outliving what the displays show.
 */
#include <QTest>
#include <QTimer>

#include "window/form1_test_support.h"

namespace kalvestro {
namespace {

using CommandsTest = FormTest;

// One interval of the window's timer, and half of one more for the event loop to serve the tick.
constexpr int kTickDeadlineMs = 1500;

TEST_F(CommandsTest, ThresholdButtonShowsQAndClearsTheProbability) {
  CalculateTypicalUse();
  ASSERT_EQ(Caption("Label27"), "   54.95");
  Entry("Text1")->clear();
  Type("Text1", "1");
  Click("Command1");
  EXPECT_EQ(Caption("Label11"), "2.33");
  EXPECT_EQ(Caption("Label27"), "");
  EXPECT_TRUE(IsIdle("Command1"));
  // The stored q is the unrounded double, compared exactly: storing the 2.33 of the display would
  // fail here.
  EXPECT_EQ(form_->State().q, 2.3299999999999943);
}

TEST_F(CommandsTest, TheTypicalUseShowsQDAndTheProbability) {
  Type("Text1", "10");
  Click("Command1");
  EXPECT_EQ(Caption("Label11"), "1.29");
  Type("Text3", "1000");
  Type("Text4", "10");
  Type("Text6", "-20");
  Click("Command3");
  EXPECT_EQ(Caption("Label20"), "2.");
  // The d values in these tests fit 2 * Text3 * Text4 * 10^(Text6 / 5), here 2 * 1000 * 10 * 10^-4
  // = 2. The stored double is the next one above 2, so the exact comparison also notices a change
  // in rounding.
  EXPECT_EQ(form_->State().d, 2.0000000000000004);
  Click("Command4");
  EXPECT_TRUE(IsBusy("Command4"));
  EXPECT_EQ(Caption("Label27"), "");
  Tick();
  EXPECT_EQ(Caption("Label27"), "   54.95");
  EXPECT_TRUE(IsIdle("Command4"));
  EXPECT_TRUE(IsIdle("Command3"));
}

TEST_F(CommandsTest, TheRealTimerServesTheRequestWithinASecond) {
  auto* timer = form_->findChild<QTimer*>("Timer2");
  timer->start();
  EnterTypicalUse();
  Click("Command4");
  // Waiting this way runs the event loop, without which the timer could not fire. It returns as
  // soon as the button is idle, and gives false if the deadline passes first.
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return IsIdle("Command4"); }, ScaledDeadlineMs(kTickDeadlineMs)));
  EXPECT_EQ(Caption("Label27"), "   54.95");
}

// Every request waits for a tick of its own: the timer keeps ticking after serving one.
TEST_F(CommandsTest, TheRealTimerServesOneRequestAfterAnother) {
  form_->findChild<QTimer*>("Timer2")->start();
  EnterTypicalUse();
  for (int request = 1; request <= 2; ++request) {
    SCOPED_TRACE(request);
    Click("Command4");
    // Busy and blank are checked in between, so the second round cannot pass on the value left by
    // the first.
    ASSERT_TRUE(IsBusy("Command4"));
    ASSERT_EQ(Caption("Label27"), "");
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return IsIdle("Command4"); }, ScaledDeadlineMs(kTickDeadlineMs)));
    EXPECT_EQ(Caption("Label27"), "   54.95");
  }
}

TEST_F(CommandsTest, AnUntickedRequestStaysRedAndBlank) {
  CalculateTypicalUse();
  // The click itself removes the earlier 54.95; without a tick nothing replaces it.
  Click("Command4");
  EXPECT_TRUE(IsBusy("Command4"));
  EXPECT_EQ(Caption("Label27"), "");
}

TEST_F(CommandsTest, APFAAboveTheLimitEmptiesTheEntryAndShowsThePreviousQ) {
  Type("Text1", "60");
  // No q has been found yet, so the refused 60 leaves the display with a lone ".".
  Click("Command1");
  EXPECT_EQ(Entry("Text1")->text(), "");
  EXPECT_EQ(Caption("Label11"), ".");
  Type("Text1", "5");
  Click("Command1");
  Entry("Text1")->clear();
  // Also above the limit: the entry is emptied and the 1.65 found for 5 is shown again.
  Type("Text1", "49.6");
  Click("Command1");
  EXPECT_EQ(Entry("Text1")->text(), "");
  EXPECT_EQ(Caption("Label11"), "1.65");
  EXPECT_TRUE(IsIdle("Command1"));
}

TEST_F(CommandsTest, AZeroPFAKeepsTheEntryAndThePreviousQ) {
  Type("Text1", "20");
  Click("Command1");
  Entry("Text1")->clear();
  // An empty entry behaves like the typed 0 below: the .85 found for 20 stays.
  Click("Command1");
  EXPECT_EQ(Caption("Label11"), ".85");
  Type("Text1", "0");
  Click("Command1");
  EXPECT_EQ(Entry("Text1")->text(), "0");
  EXPECT_EQ(Caption("Label11"), ".85");
}

TEST_F(CommandsTest, AnIndexWithoutBandwidthBlanksTheDisplayAndKeepsTheEarlierD) {
  CalculateTypicalUse();
  Entry("Text3")->clear();
  Click("Command3");
  EXPECT_EQ(Caption("Label20"), "");
  EXPECT_EQ(form_->State().d, 2.0000000000000004);
  // The probability is calculated from the stored d, not from the blank display, so it comes out
  // as before.
  Click("Command4");
  Tick();
  EXPECT_EQ(Caption("Label27"), "   54.95");
}

TEST_F(CommandsTest, AnIndexAboveFortyGivesNoProbability) {
  Type("Text1", "10");
  Click("Command1");
  Type("Text3", "100000");
  Type("Text4", "10");
  Type("Text6", "-15");
  Click("Command3");
  EXPECT_EQ(Caption("Label20"), "2000.");
  Click("Command4");
  // The request counts as served although d = 2000 gives no value: the button turns idle and the
  // display stays blank.
  Tick();
  EXPECT_EQ(Caption("Label27"), "");
  EXPECT_TRUE(IsIdle("Command4"));
}

TEST_F(CommandsTest, TheIndexButtonLeavesColoursAndTheProbabilityAlone) {
  CalculateTypicalUse();
  Entry("Text6")->clear();
  Type("Text6", "-15");
  Click("Command3");
  // Going from -20 to -15 multiplies d by 10, from 2 to 20. Label27 keeps the probability of the
  // earlier d until Command4 is clicked again.
  EXPECT_EQ(Caption("Label20"), "20.");
  EXPECT_EQ(Caption("Label27"), "   54.95");
  EXPECT_TRUE(IsIdle("Command3"));
}

TEST_F(CommandsTest, TwoClicksBeforeATickGiveOneCalculation) {
  CalculateTypicalUse();
  Click("Command4");
  Click("Command4");
  Tick();
  EXPECT_EQ(Caption("Label27"), "   54.95");
  // Blanks Label27, so that a second request still pending would show itself by filling it at the
  // next tick.
  Click("Command2");
  Tick();
  EXPECT_EQ(Caption("Label27"), "") << "the request was served once";
}

TEST_F(CommandsTest, ResetBlanksWindowButKeepsTheStoredValues) {
  CalculateTypicalUse();
  Click("Command2");
  for (const char* display : {"Label11", "Label20", "Label27"}) {
    EXPECT_EQ(Caption(display), "") << display;
  }
  for (const char* entry : {"Text1", "Text3", "Text4", "Text6"}) {
    EXPECT_EQ(Entry(entry)->text(), "") << entry;
  }
  // The entries are empty and neither q nor d is calculated again, so the result can only come
  // from the stored values.
  Click("Command4");
  Tick();
  EXPECT_EQ(Caption("Label27"), "   54.95");
}

TEST_F(CommandsTest, ResetDoesNotCancelAPendingRequest) {
  CalculateTypicalUse();
  Click("Command4");
  Click("Command2");
  EXPECT_TRUE(IsBusy("Command4"));
  Tick();
  EXPECT_EQ(Caption("Label27"), "   54.95");
  EXPECT_TRUE(IsIdle("Command4"));
}

TEST_F(CommandsTest, AProbabilityAboveAHundredFitsItsDisplay) {
  Type("Text1", "49");
  Click("Command1");
  Type("Text3", "1000");
  Type("Text4", "10");
  Type("Text6", "-15");
  Click("Command3");
  Click("Command4");
  Tick();
  const auto* display = qobject_cast<QLabel*>(Control("Label27"));
  EXPECT_EQ(display->text(), "   100.");
  // The label must be at least as wide as its padded text in its own font, or the value would be
  // clipped.
  EXPECT_GE(display->width(), display->fontMetrics().horizontalAdvance(display->text()));
}

TEST_F(CommandsTest, AProbabilityBeforeAnyQOrDIsOneHalf) {
  // Nothing has been typed or calculated, so the request works with the initial q and d; the
  // display gives 49.99 rather than 50.
  Click("Command4");
  Tick();
  EXPECT_EQ(Caption("Label27"), "   49.99");
}

TEST_F(CommandsTest, ANegativeIndexShowsItsSignAndGivesNoProbability) {
  Type("Text3", "100");
  Type("Text4", "-1");
  Type("Text6", "-15");
  Click("Command3");
  // 2 * 100 * -1 * 10^-3 is -0.2, shown without the zero before the point.
  EXPECT_EQ(Caption("Label20"), "-.2");
  Click("Command4");
  Tick();
  EXPECT_EQ(Caption("Label27"), "");
}

}  // namespace
}  // namespace kalvestro
