/*
 * Pastes oversized, malformed and non-numeric texts into one entry at a time, runs the
 * calculations, and checks that the displays and the state stay finite. Each case pairs an entry
 * with a text; the other entries hold ordinary values, so a failure points to the pasted one.
 */
#include <QApplication>
#include <QClipboard>
#include <cmath>

#include "window/form1_test_support.h"

namespace kalvestro {
namespace {

struct Hostile {
  const char* entry;
  QString text;
};

// gtest prints a case through this; the cut at 24 characters keeps the texts of 100000 out of the
// log.
void PrintTo(const Hostile& h, std::ostream* os) {
  *os << h.entry << " <- " << h.text.left(24).toStdString();
}

std::vector<Hostile> HostileCases() {
  const QStringList texts = {"1E400",
                             "-1E400",
                             "1D308",
                             QString(100000, '9'),
                             "-" + QString(100000, '9'),
                             "0." + QString(50000, '0') + "1",
                             QString(100000, '.'),
                             "&H" + QString(400, 'F'),
                             "abc",
                             "nan",
                             "-inf",
                             QString::fromUtf8("\xef\xbf\xbd\xc3\xa9 12"),
                             QString(QChar(0)) + "5"};
  std::vector<Hostile> cases;
  // 13 texts in each of 4 entries make 52 cases.
  for (const char* entry : {"Text1", "Text3", "Text4", "Text6"}) {
    for (const QString& text : texts) {
      cases.push_back({entry, text});
    }
  }
  return cases;
}

class HostileInputTest : public FormTest, public testing::WithParamInterface<Hostile> {};

// Pasted text reaches the entries unfiltered: the window must still show only numbers.
TEST_P(HostileInputTest, NoDisplayShowsAnythingButANumber) {
  Type("Text1", "10");
  Type("Text3", "1000");
  Type("Text4", "10");
  Type("Text6", "-20");
  QLineEdit* target = Entry(GetParam().entry);
  // Emptied first, since a paste inserts at the cursor and would otherwise join the typed number.
  target->clear();
  QApplication::clipboard()->setText(GetParam().text);
  target->paste();
  Click("Command1");
  Click("Command3");
  Click("Command4");
  // Command4 only leaves a request; without a tick to serve it, the checks of Label27 and pRaw
  // would say nothing about the pasted text.
  Tick();
  for (const char* display : {"Label11", "Label20", "Label27"}) {
    const QString shown = Caption(display);
    EXPECT_FALSE(shown.contains("inf", Qt::CaseInsensitive)) << display;
    EXPECT_FALSE(shown.contains("nan", Qt::CaseInsensitive)) << display;
    // The largest double has 309 digits before the point, so 400 admits a number written out in
    // full but not an echo of 100000 digits.
    EXPECT_LE(shown.size(), 400) << display;
  }
  EXPECT_TRUE(std::isfinite(form_->State().q));
  EXPECT_TRUE(std::isfinite(form_->State().d));
  EXPECT_TRUE(std::isfinite(form_->State().pRaw));
  EXPECT_TRUE(IsIdle("Command1"));
  EXPECT_TRUE(IsIdle("Command4"));
}

INSTANTIATE_TEST_SUITE_P(Pasted, HostileInputTest, testing::ValuesIn(HostileCases()));

}  // namespace
}  // namespace kalvestro
