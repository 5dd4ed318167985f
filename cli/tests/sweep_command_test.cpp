// The sweep command end to end: its rows in every format, ranges, lists and the row limit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/tests/table_test_support.h"

namespace kalvestro {
namespace {

// Runs the built sweep command through RunTable and checks what it prints. The table below pairs
// arguments with whole expected outputs as OutputCase values for OutputTest, and the trailing
// lambda turns each case's name into the test's suffix, so names must be unique and hold only
// letters, digits or underscores. The tests after it read csv instead: Lines splits the output,
// row 0 is the header, and Field picks a column by its position there. A changed column order
// therefore breaks both the expected texts and the numeric indices.
INSTANTIATE_TEST_SUITE_P(
    Sweep, OutputTest,
    testing::Values(
        OutputCase{"SweepText", kSmallSweep,
                   "p(FA) %     q  Si/Ni dB     d  p(Riv.) %  p(D) exact %\n"
                   "     10  1.29       -20    2.      54.95         55.28\n"
                   "     10  1.29       -15   20.      99.93         99.93\n"
                   "     10  1.29       -10  200.        n/a          100.\n"
                   "      1  2.33       -20    2.      17.99         18.08\n"
                   "      1  2.33       -15   20.      98.39         98.41\n"
                   "      1  2.33       -10  200.        n/a          100.\n"},
        OutputCase{"SweepCsv", kSmallSweep + QStringList{"--format", "csv"}, kSweepCsv},
        OutputCase{"SweepMarkdown",
                   QStringList{"sweep", "--pfa", "10", "--bw", "1000", "--rc", "10", "--snr",
                               "-20:-10:10", "--format", "markdown"},
                   "| p(FA) % | q | Si/Ni dB | d | p(Riv.) % | p(D) exact % |\n"
                   "| ---: | ---: | ---: | ---: | ---: | ---: |\n"
                   "| 10 | 1.29 | -20 | 2. | 54.95 | 55.28 |\n"
                   "| 10 | 1.29 | -10 | 200. | n/a | 100. |\n"},
        // A d beyond 40 gets no p(Riv.) from the window; the exact theory still has one.
        OutputCase{"SweepJsonBeyondForty",
                   QStringList{"sweep", "--pfa", "10", "--bw", "1000", "--rc", "10", "--snr", "-10",
                               "--format", "json"},
                   "[\n"
                   "  {\"pfa\": 10, \"q\": 1.290000000000001, \"snr_db\": -10, \"d\": 200, "
                   "\"p_riv\": null, \"p_exact\": 100, \"bw\": 1000, \"rc\": 10, "
                   "\"q_exact\": 1.2815515655446004}\n"
                   "]\n"},
        // In binary 0.3 / 0.1 falls short of 3 and 3 * 0.1 is 0.30000000000000004; the points are
        // the decimals typed, 0 is 0, and TO counts.
        // At the largest p(FA) accepted, q is 0.02; d = 10^(Si/Ni / 10), 1 at 0 dB.
        OutputCase{"SweepDecimalStepReachesTo",
                   QStringList{"sweep", "--pfa", "49.5", "--bw", "0.5", "--rc", "1", "--snr",
                               "-0.3:0.3:0.1", "--format", "csv"},
                   "pfa,q,snr_db,d,p_riv,p_exact,bw,rc,q_exact\n"
                   "49.5,0.02,-0.3,0.8709635899560805,81.94671315370286,82.14019012731003,0.5,1,"
                   "0.012533469508069264\n"
                   "49.5,0.02,-0.2,0.9120108393559097,82.51360774858767,82.70211834383664,0.5,1,"
                   "0.012533469508069264\n"
                   "49.5,0.02,-0.1,0.954992586021436,83.07978275183558,83.26533921385041,0.5,1,"
                   "0.012533469508069264\n"
                   "49.5,0.02,0,1,83.64801805088054,83.8293008538365,0.5,1,0.012533469508069264\n"
                   "49.5,0.02,0.1,1.0471285480508998,84.21736171370256,84.39342297065939,0.5,1,"
                   "0.012533469508069264\n"
                   "49.5,0.02,0.2,1.0964781961431849,84.78352167144674,84.95709733320153,0.5,1,"
                   "0.012533469508069264\n"
                   "49.5,0.02,0.3,1.148153621496883,85.35226893313974,85.51968847590186,0.5,1,"
                   "0.012533469508069264\n"},
        // d given directly: the window's p(Riv.) at q 1.29 for d 0, 2, 20 and 40 as cited for the
        // window (9.85013071306523, 54.946507444068125, 99.92975975965906, 100.00281811874936).
        OutputCase{"SweepByIndex",
                   QStringList{"sweep", "--pfa", "10", "--d",
                               "0,2.0000000000000004,20.000000000000004,40", "--format", "csv"},
                   "pfa,q,d,p_riv,p_exact,q_exact\n"
                   "10,1.290000000000001,0,9.85013071306523,10.000000000000002,1.2815515655446004\n"
                   "10,1.290000000000001,2.0000000000000004,54.946507444068125,55.27696503593531,"
                   "1.2815515655446004\n"
                   "10,1.290000000000001,20.000000000000004,99.92975975965906,99.9290073159946,"
                   "1.2815515655446004\n"
                   "10,1.290000000000001,40,100.00281811874936,99.99997708598724,"
                   "1.2815515655446004\n"},
        OutputCase{"SweepOneNumber",
                   QStringList{"sweep", "--pfa", "10", "--bw", "1e3", "--rc", "+10", "--snr",
                               "-2e1", "--format", "json"},
                   "[\n  {\"pfa\": 10, \"q\": 1.290000000000001, \"snr_db\": -20, "
                   "\"d\": 2.0000000000000004, \"p_riv\": 54.946507444068125, "
                   "\"p_exact\": 55.27696503593531, \"bw\": 1000, \"rc\": 10, "
                   "\"q_exact\": 1.2815515655446004}\n]\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every point of a range is the decimal typed: its row is, bit for bit, the one point that
// detection gives for that decimal, as the window would for the same entry.
TEST(RangeTest, EveryPointIsTheDecimalTyped) {
  // The sweep runs once for the whole range, then detection runs once for each of its points, so
  // this test starts 402 processes.
  const Result sweep = RunTable({"sweep", "--pfa", "10", "--bw", "1000", "--rc", "10", "--snr",
                                 "-40:0:0.1", "--format", "csv"});
  ASSERT_EQ(sweep.exitCode, 0) << sweep.err;
  const std::vector<std::string> rows = Lines(sweep.out);
  // From -40 to 0 in tenths is 400 steps and so 401 points; the header makes 402 lines. The
  // assertion is fatal because the loop indexes rows up to 401.
  ASSERT_EQ(rows.size(), 402U);
  for (std::size_t k = 0; k <= 400; ++k) {
    // Counting in whole tenths keeps floating-point error out of the expected text: k = 0 gives
    // 400, typed as -40.0, and k = 395 gives 5, typed as -0.5.
    const int tenths = 400 - static_cast<int>(k);
    // The sign is put on by hand because integer division would lose it between -1 and 0: -5 / 10
    // is 0. At zero tenths there is no sign, so the last point is typed 0.0.
    std::string typed = tenths > 0 ? "-" : "";
    typed.append(std::to_string(tenths / 10)).append(1, '.').append(std::to_string(tenths % 10));
    const Result point = RunTable({"detection", "--pfa", "10", "--bw", "1000", "--rc", "10",
                                   "--snr", QString::fromStdString(typed), "--format", "csv"});
    ASSERT_EQ(point.exitCode, 0) << point.err;
    // Whole lines are compared, so every column must agree in its last digit and not only the
    // Si/Ni one. Both outputs start with a header, hence k + 1 here and at(1) there.
    EXPECT_EQ(rows[k + 1], Lines(point.out).at(1)) << typed;
  }
  // Two rows are held against literals too, since the loop only shows that the two commands agree.
  // Row 83 is k = 82, which is 400 - 82 = 318 tenths below zero, printed -31.8; row 401 is the end
  // of the range, printed without sign or decimals.
  EXPECT_EQ(Field(rows[83], 2), "-31.8");
  EXPECT_EQ(Field(rows[401], 2), "0");
}

TEST(RangeTest, MinusZeroIsZero) {
  // A floating-point zero keeps its sign and can print as -0 although it compares equal to 0, so
  // the text of the snr_db column is what has to be checked.
  const Result result = RunTable(
      {"sweep", "--pfa", "10", "--bw", "1000", "--rc", "10", "--snr", "-0", "--format", "csv"});
  EXPECT_EQ(Field(Lines(result.out).at(1), 2), "0");
}

// The row limit itself passes, one row per p(FA) and d, d varying fastest; one more is refused
// (in the table of refusals).
TEST(RowLimitTest, AMillionRowsPass) {
  // 9.99999 / 0.00001 is 999,999 steps, so with both ends counted the range has exactly 1,000,000
  // points, and the single p(FA) leaves that as the number of rows.
  const Result result =
      RunTable({"sweep", "--pfa", "10", "--d", "0:9.99999:0.00001", "--format", "csv"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> rows = Lines(result.out);
  // The header is not a row of the table, hence one line more than the limit.
  ASSERT_EQ(rows.size(), 1'000'001U);
  EXPECT_EQ(rows[0], "pfa,q,d,p_riv,p_exact,q_exact");
  EXPECT_EQ(Field(rows[1], 2), "0");
  // With --d there is no snr_db column, so index 2 is d here. The smallest step prints in exponent
  // form, as the shortest text of the number.
  EXPECT_EQ(Field(rows[2], 2), "1e-05");
  EXPECT_EQ(Field(rows[1'000'000], 2), "9.99999");
}

TEST(ListTest, OneRowPerCombinationTheLastFastest) {
  // Two p(FA), two BW, one RC and two Si/Ni make 2 * 2 * 1 * 2 = 8 rows, nine lines with the
  // header.
  const Result result = RunTable({"sweep", "--pfa", "10,1", "--bw", "1000,100", "--rc", "10",
                                  "--snr", "-20,-15", "--format", "csv"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> rows = Lines(result.out);
  ASSERT_EQ(rows.size(), 9U);
  // Each entry is p(FA), BW and Si/Ni, in the order typed and not sorted: 10 comes before 1 and
  // 1000 before 100.
  const char* const expected[][3] = {
      {"10", "1000", "-20"}, {"10", "1000", "-15"}, {"10", "100", "-20"}, {"10", "100", "-15"},
      {"1", "1000", "-20"},  {"1", "1000", "-15"},  {"1", "100", "-20"},  {"1", "100", "-15"}};
  // Columns 0, 6 and 2 are pfa, bw and snr_db of the csv header; r + 1 steps over that header, and
  // r in the message tells which combination failed.
  for (std::size_t r = 0; r < 8; ++r) {
    EXPECT_EQ(Field(rows[r + 1], 0), expected[r][0]) << r;
    EXPECT_EQ(Field(rows[r + 1], 6), expected[r][1]) << r;
    EXPECT_EQ(Field(rows[r + 1], 2), expected[r][2]) << r;
  }
  // The cited point: p(FA) 10 %, BW 1000 Hz, RC 10 s, -20 dB gives d 2.0000000000000004 and
  // p(Riv.) 54.946507444068125.
  EXPECT_EQ(Field(rows[1], 3), "2.0000000000000004");
  EXPECT_EQ(Field(rows[1], 4), "54.946507444068125");
}

// The test above gives RC a single value and so cannot show its place in the order; here p(FA) and
// Si/Ni are fixed and only BW and RC vary.
TEST(ListTest, BwVariesSlowerThanRc) {
  const Result result = RunTable({"sweep", "--pfa", "10", "--bw", "1000,100", "--rc", "10,1",
                                  "--snr", "-20", "--format", "csv"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> rows = Lines(result.out);
  // 2 * 2 combinations and the header.
  ASSERT_EQ(rows.size(), 5U);
  const char* const expected[][2] = {{"1000", "10"}, {"1000", "1"}, {"100", "10"}, {"100", "1"}};
  for (std::size_t r = 0; r < 4; ++r) {
    // Columns 6 and 7 are bw and rc.
    EXPECT_EQ(Field(rows[r + 1], 6), expected[r][0]) << r;
    EXPECT_EQ(Field(rows[r + 1], 7), expected[r][1]) << r;
  }
}

}  // namespace
}  // namespace kalvestro
