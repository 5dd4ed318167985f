/*
 * Checks that a faulty question is refused with the right fields and wording, that RowCount
 * multiplies and saturates, and that a chart along p(FA) gets default values. The refusals are a
 * table of cases run through CheckQuestion, which stops at the first fault, so each case must pass
 * the checks that come before the one it aims at.
 */
#include "tables/question_checks.h"

#include <gtest/gtest.h>

#include <vector>

namespace kalvestro {
namespace {

// A front end that names its options as Python does, and gives no text.
std::string Plain(std::string_view name) {
  // Only Si/Ni is renamed, which shows that reasons use the asker's names while the fields keep
  // the program's: "snr_db" in the text, "snr" in the list.
  return name == "snr" ? "snr_db" : std::string(name);
}

// The points are written in braces in the order p(FA), BW, RC, Si/Ni, wanted p(Riv.), d; an empty
// pair is a list not given.
struct CheckCase {
  const char* name;
  Command command;
  PointGrid points;
  RocAxis x;
  std::vector<std::string> fields;
  const char* reason;
};

// GoogleTest finds this by its name and prints the case's name instead of the bytes of the struct.
void PrintTo(const CheckCase& c, std::ostream* os) {
  *os << c.name;
}

class QuestionRefusalTest : public testing::TestWithParam<CheckCase> {};

TEST_P(QuestionRefusalTest, NamesItsFieldsAsTheAskerDoes) {
  const CheckCase& c = GetParam();
  Question question{c.command, Format::Csv, c.points, {}, {}};
  // Only roc reads the axis; the other commands' cases carry one just to fill the struct.
  question.chart.x = c.x;
  try {
    CheckQuestion(question, Asker{Plain, {}});
    FAIL() << "not refused";
  } catch (const Refusal& refusal) {
    EXPECT_EQ(refusal.fields, c.fields);
    EXPECT_EQ(refusal.reason, c.reason);
  }
}

// One value past kMaxRows, so a single p(FA), BW and RC beside it already give too many rows.
const std::vector<double> kMillionAndOne(1'000'001, 1.0);

// ThirteenCurves gives two Si/Ni, so it passes the axis checks and reaches the curve count: 13
// p(FA) x 1 BW x 1 RC is one past the 12 allowed.
INSTANTIATE_TEST_SUITE_P(
    Checks, QuestionRefusalTest,
    testing::Values(
        CheckCase{"PfaPast50",
                  Command::Sweep,
                  {{60}, {1000}, {10}, {-20}, {}, {}},
                  RocAxis::Snr,
                  {"pfa"},
                  "pfa: 60 is outside 0 < p(FA) <= 49.5"},
        CheckCase{"BwZero",
                  Command::Sweep,
                  {{10}, {0}, {10}, {-20}, {}, {}},
                  RocAxis::Snr,
                  {"bw"},
                  "bw: 0 is not above 0, where the window gives a p(Riv.)"},
        CheckCase{"DPast40",
                  Command::Sweep,
                  {{10}, {}, {}, {}, {}, {50}},
                  RocAxis::Snr,
                  {"d"},
                  "d: 50 is outside 0 <= d <= 40, where the window gives a p(Riv.)"},
        CheckCase{"EmptyIsMissing",
                  Command::Required,
                  {{10}, {1000}, {}, {}, {50}, {}},
                  RocAxis::Snr,
                  {"rc"},
                  "rc: missing; required needs it"},
        CheckCase{"DBesideBw",
                  Command::Sweep,
                  {{10}, {1000}, {}, {}, {}, {1}},
                  RocAxis::Snr,
                  {"bw"},
                  "bw: give either d or bw, rc and snr_db"},
        CheckCase{"TooManyRows",
                  Command::Sweep,
                  {{10}, {1000}, {10}, kMillionAndOne, {}, {}},
                  RocAxis::Snr,
                  {"pfa", "bw", "rc", "snr"},
                  "pfa, bw, rc, snr_db: 1 x 1 x 1 x 1000001 values give more than 1000000 rows"},
        CheckCase{"DAlongSnr",
                  Command::Roc,
                  {{10}, {}, {}, {}, {}, {1}},
                  RocAxis::Snr,
                  {"d"},
                  "d: roc along Si/Ni takes bw rc snr_db; x pfa draws a curve per d"},
        CheckCase{"ThirteenCurves",
                  Command::Roc,
                  {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, {1000}, {10}, {-30, -20}, {}, {}},
                  RocAxis::Snr,
                  {"pfa"},
                  "pfa: 13 curves; a chart shows at most 12"},
        CheckCase{"EmptyAlongPfa",
                  Command::Roc,
                  {{}, {}, {}, {}, {}, {}},
                  RocAxis::Pfa,
                  {"bw"},
                  "bw: missing; roc along p(FA) needs it or d"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RowCountTest, CountsEveryListGivenAndSaturates) {
  EXPECT_EQ(RowCount({{1, 2}, {}, {}, {}, {3, 4, 5}, {}}), 6u);
  // Each list has 65536 values, 2 to the 16th: with a 64-bit size_t three make 2 to the 48th, and
  // the fourth would pass the largest value.
  const std::vector<double> many(1u << 16, 1.0);
  EXPECT_EQ(RowCount({many, many, many, many, many, {}}), SIZE_MAX);
}

TEST(CheckChartTest, GivesPfaItsDefaultAlongPfa) {
  Question question{Command::Roc, Format::Text, {{}, {}, {}, {}, {}, {1, 4}}, {}, {}};
  question.chart.x = RocAxis::Pfa;
  CheckQuestion(question, Asker{});
  ASSERT_FALSE(question.points.pfas.empty());
  // Exact equality holds because the defaults are quotients, 10 / 1000 and 4950 / 100, each
  // rounded to the same double as the literal.
  EXPECT_EQ(question.points.pfas.front(), 0.01);
  EXPECT_EQ(question.points.pfas.back(), 49.5);
}

}  // namespace
}  // namespace kalvestro
