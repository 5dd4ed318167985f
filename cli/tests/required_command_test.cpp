// The required command end to end: the Si/Ni a wanted p(Riv.) needs, the reasons for its blanks,
// the grid it searches and its rows over lists.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <string>
#include <vector>

#include "cli/tests/table_test_support.h"

namespace kalvestro {
namespace {

INSTANTIATE_TEST_SUITE_P(
    Required, OutputTest,
    testing::Values(OutputCase{"RequiredText",
                               QStringList{"required", "--pfa", "1", "--pd", "50", "--bw", "1000",
                                           "--rc", "10"},
                               "p(FA) 1 %, p(Riv.) wanted 50 %, BW 1000 Hz, RC 10 s\n"
                               "\n"
                               "             window      full precision               exact\n"
                               "q              2.33  2.3299999999999943   2.326347874040841\n"
                               "Si/Ni dB                         -17.83  -17.83840339683844\n"
                               "d              5.43   5.432878537678169   5.411894431054341\n"
                               "p(Riv.) %     50.04    50.0394932823935\n"},
                    OutputCase{"RequiredCsv",
                               QStringList{"required", "--pfa", "1", "--pd", "50", "--bw", "1000",
                                           "--rc", "10", "--format", "csv"},
                               "pfa,q,pd,snr_db,d,p_riv,snr_db_exact,bw,rc,q_exact,d_exact,note\n"
                               "1,2.3299999999999943,50,-17.83,5.432878537678169,50.0394932823935,"
                               "-17.83840339683844,1000,10,2.326347874040841,5.411894431054341,\n"},
                    OutputCase{"RequiredJson",
                               QStringList{"required", "--pfa", "1", "--pd", "50", "--bw", "1000",
                                           "--rc", "10", "--format", "json"},
                               kRequiredJson},
                    OutputCase{
                        "RequiredUnreachable",
                        QStringList{"required", "--pfa", "0.1", "--pd", "100", "--bw", "1000",
                                    "--rc", "10", "--format", "json"},
                        "{\"pfa\": 0.1, \"q\": 3.00999999999998, \"pd\": 100, \"snr_db\": null, "
                        "\"d\": null, \"p_riv\": null, \"snr_db_exact\": null, \"bw\": 1000, "
                        "\"rc\": 10, \"q_exact\": 3.0902323061678136, \"d_exact\": null, "
                        "\"note\": \"needs d above 40; not reachable (exact theory)\"}\n"},
                    // One row in markdown is the same quantities as in text, as a markdown table.
                    OutputCase{"RequiredMarkdown",
                               QStringList{"required", "--pfa", "1", "--pd", "90", "--bw", "1000",
                                           "--rc", "10", "--format", "markdown"},
                               "p(FA) 1 %, p(Riv.) wanted 90 %, BW 1000 Hz, RC 10 s\n"
                               "\n"
                               "|  | window | full precision | exact |\n"
                               "| --- | ---: | ---: | ---: |\n"
                               "| q | 2.33 | 2.3299999999999943 | 2.326347874040841 |\n"
                               "| Si/Ni dB |  | -15.92 | -15.932605735745494 |\n"
                               "| d | 13.09 | 13.092723481345498 | 13.016938366160943 |\n"
                               "| p(Riv.) % | 90.12 | 90.12283512423065 |  |\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Near 100 % the exact d keeps its precision: (q_FA - q_D)^2 for p(FA) 1 % and p(D) 99.9999 %
// (the double nearest), worked out to 60 digits with mpmath, is 50.1231741611562154578561.
TEST(RequiredExactTest, KeepsItsPrecisionNear100) {
  const Result result = RunTable({"required", "--pfa", "1", "--pd", "99.9999", "--bw", "1000",
                                  "--rc", "10", "--format", "csv"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const double d = std::stod(Field(Lines(result.out).at(1), 10));
  EXPECT_NEAR(d, 50.1231741611562154578561, 4 * 7.2e-15);
}

// p(Riv.) of one point, as detection gives it.
double PRivAt(const QString& pfa, const QString& bw, const QString& rc, const QString& snr) {
  const Result point = RunTable(
      {"detection", "--pfa", pfa, "--bw", bw, "--rc", rc, "--snr", snr, "--format", "csv"});
  const std::string field = Field(Lines(point.out).at(1), 4);
  return field.empty() ? -1 : std::stod(field);
}

struct ReasonCase {
  const char* name;
  QStringList arguments;  // --pfa, --pd, --bw, --rc
  const char* snrDb;      // the csv field
  const char* note;
};

void PrintTo(const ReasonCase& c, std::ostream* os) {
  *os << c.name;
}

class RequiredReasonTest : public testing::TestWithParam<ReasonCase> {};

TEST_P(RequiredReasonTest, SaysWhyAValueIsBlank) {
  const Result result =
      RunTable(QStringList{"required"} + GetParam().arguments + QStringList{"--format", "csv"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> rows = Lines(result.out);
  ASSERT_EQ(rows.size(), 2U);
  EXPECT_EQ(Field(rows[1], 3), GetParam().snrDb);
  EXPECT_EQ(rows[1].substr(rows[1].rfind(',') + 1), GetParam().note);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, RequiredReasonTest,
    testing::Values(
        // The window's p(Riv.) at d = 0 is 9.85 % at p(FA) 10 %.
        ReasonCase{"NoSignalNeeded",
                   {"--pfa", "10", "--pd", "5", "--bw", "1000", "--rc", "10"},
                   "",
                   "no signal needed"},
        // At q 3.01 and d 40 p(Riv.) is about 99.95 %.
        ReasonCase{"NeedsDAbove40",
                   {"--pfa", "0.1", "--pd", "99.99", "--bw", "1000", "--rc", "10"},
                   "",
                   "needs d above 40"},
        // d = 2 * 1e60 * 10 * 10^-60 = 20 already at -300 dB.
        ReasonCase{"AnySnr",
                   {"--pfa", "1", "--pd", "50", "--bw", "1e60", "--rc", "10"},
                   "",
                   "any Si/Ni on the grid reaches it"},
        // At 300 dB d is 2e-10.
        ReasonCase{"NotReachable",
                   {"--pfa", "1", "--pd", "50", "--bw", "1e-70", "--rc", "1"},
                   "",
                   "not reachable"},
        ReasonCase{"OnlyPast100",
                   {"--pfa", "10", "--pd", "100", "--bw", "1000", "--rc", "10"},
                   "-14.24",
                   "reached only because p(Riv.) passes 100 %"},
        // The window's p(Riv.) at d = 0 is 9.85 %, so it needs a little signal; the exact p(D) at
        // d = 0 is p(FA) itself.
        ReasonCase{"ExactNoSignalNeeded",
                   {"--pfa", "10", "--pd", "10", "--bw", "1000", "--rc", "10"},
                   "-42.16",
                   "no signal needed (exact theory)"},
        // The window's p(Riv.) at d = 0 is 9.85 %: 9.86 % needs a little, and a d shown as '.'.
        ReasonCase{"ExactNoSignalNeededBesideATinyD",
                   {"--pfa", "10", "--pd", "9.86", "--bw", "1000", "--rc", "10"},
                   "-53.29",
                   "no signal needed (exact theory)"},
        ReasonCase{
            "Reached", {"--pfa", "1", "--pd", "50", "--bw", "1000", "--rc", "10"}, "-17.83", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The Si/Ni found is where the one-point p(Riv.) first reaches the target on the 0.01 dB grid.
struct GridEndCase {
  const char* name;
  QString pfa, pd, bw, rc;
  const char* found;
  const char* below;  // the grid point under it
};

void PrintTo(const GridEndCase& c, std::ostream* os) {
  *os << c.name;
}

class RequiredGridTest : public testing::TestWithParam<GridEndCase> {};

TEST_P(RequiredGridTest, FindsTheFirstGridPointThatReaches) {
  const GridEndCase& c = GetParam();
  const Result result = RunTable(
      {"required", "--pfa", c.pfa, "--pd", c.pd, "--bw", c.bw, "--rc", c.rc, "--format", "csv"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(Field(Lines(result.out).at(1), 3), c.found);
  const double pd = c.pd.toDouble();
  EXPECT_GE(PRivAt(c.pfa, c.bw, c.rc, c.found), pd);
  EXPECT_LT(PRivAt(c.pfa, c.bw, c.rc, c.below), pd);
}

INSTANTIATE_TEST_SUITE_P(
    Grid, RequiredGridTest,
    testing::Values(
        // d at 300 dB is 5.44, just above the 5.43 that 50 % needs; at 299.99 dB it is below.
        GridEndCase{"Top", "1", "50", "2.72e-60", "1", "300", "299.99"},
        // d at -299.99 dB reaches it, at -300 dB it does not.
        GridEndCase{"NextToBottom", "1", "50", "2.71e60", "1", "-299.99", "-300"},
        GridEndCase{"Cited", "1", "90", "1000", "10", "-15.92", "-15.93"},
        GridEndCase{"Past100", "10", "100", "1000", "10", "-14.24", "-14.25"}),
    [](const auto& info) { return std::string(info.param.name); });

// As the README says: BW varies slower than RC. d = 2 BW RC (S/N)^2, so each tenfold BW RC takes
// 10 dB off the -15.92 dB of BW 1000 Hz and RC 10 s.
TEST(RequiredListTest, BwVariesSlowerThanRc) {
  const Result result = RunTable({"required", "--pfa", "1", "--pd", "90", "--bw", "100,1000",
                                  "--rc", "1,10", "--format", "csv"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> rows = Lines(result.out);
  ASSERT_EQ(rows.size(), 5U);
  const char* const expected[][3] = {{"100", "1", "-5.92"},
                                     {"100", "10", "-10.92"},
                                     {"1000", "1", "-10.92"},
                                     {"1000", "10", "-15.92"}};
  for (std::size_t r = 0; r < 4; ++r) {
    EXPECT_EQ(Field(rows[r + 1], 7), expected[r][0]) << r;
    EXPECT_EQ(Field(rows[r + 1], 8), expected[r][1]) << r;
    EXPECT_EQ(Field(rows[r + 1], 3), expected[r][2]) << r;
  }
}

// Rows of required over lists, the last option fastest, every reason in its own row.
TEST(RequiredListTest, OneRowPerCombination) {
  const Result result = RunTable({"required", "--pfa", "10,1", "--pd", "5,90", "--bw", "1000",
                                  "--rc", "10", "--format", "json"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  QJsonParseError error;
  const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(result.out), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError);
  const QJsonArray rows = json.array();
  ASSERT_EQ(rows.size(), 4);
  const double expected[][2] = {{10, 5}, {10, 90}, {1, 5}, {1, 90}};
  for (qsizetype r = 0; r < 4; ++r) {
    EXPECT_EQ(rows[r]["pfa"].toDouble(), expected[r][0]);
    EXPECT_EQ(rows[r]["pd"].toDouble(), expected[r][1]);
    EXPECT_EQ(rows[r]["bw"].toDouble(), 1000);
  }
  EXPECT_EQ(rows[0]["note"].toString(), "no signal needed");
  EXPECT_TRUE(rows[1]["note"].isNull());
  EXPECT_EQ(rows[3]["snr_db"].toDouble(), -15.92);
}

}  // namespace
}  // namespace kalvestro
