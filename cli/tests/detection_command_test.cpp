// The detection command end to end: one point as the window shows it, in every format.

#include <gtest/gtest.h>

#include <string>

#include "cli/tests/table_test_support.h"

namespace kalvestro {
namespace {

// Feeds the shared OutputTest with argument lists for one detection point, each paired with the
// text expected back, so a change in rounding, column order or spacing shows up as a text
// difference. Markdown gives both the window's rounding and the full value (54.946507444068125
// appears as 54.95, 2.0000000000000004 as "2."), and leaves the exact cell of d blank. CSV columns
// and JSON keys share one order, with q_exact last. In the smallest case 5e-324 is the least
// positive double, so dividing it by 100 would give 0, whose logarithm is infinite. The lambda
// turns each case's name into the test's suffix, so names must stay unique, with no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Detection, OutputTest,
    testing::Values(
        OutputCase{"DetectionText", QStringList{"detection"} + kTypicalPoint, kDetectionText},
        OutputCase{"DetectionMarkdown",
                   QStringList{"detection"} + kTypicalPoint + QStringList{"--format", "markdown"},
                   "p(FA) 10 %, BW 1000 Hz, RC 10 s, Si/Ni -20 dB\n"
                   "\n"
                   "|  | window | full precision | exact |\n"
                   "| --- | ---: | ---: | ---: |\n"
                   "| q | 1.29 | 1.290000000000001 | 1.2815515655446004 |\n"
                   "| d | 2. | 2.0000000000000004 |  |\n"
                   "| p(Riv.) % | 54.95 | 54.946507444068125 | 55.27696503593531 |\n"},
        OutputCase{"DetectionCsv",
                   QStringList{"detection"} + kTypicalPoint + QStringList{"--format", "csv"},
                   "pfa,q,snr_db,d,p_riv,p_exact,bw,rc,q_exact\n"
                   "10,1.290000000000001,-20,2.0000000000000004,54.946507444068125,"
                   "55.27696503593531,1000,10,1.2815515655446004\n"},
        OutputCase{"DetectionJson",
                   QStringList{"detection"} + kTypicalPoint + QStringList{"--format=json"},
                   kDetectionJson},
        // The smallest p(FA) still has its exact threshold: the percentage is never divided by
        // 100 before its logarithm.
        OutputCase{"DetectionJsonSmallestPfa",
                   QStringList{"detection", "--pfa", "5e-324", "--bw", "1000", "--rc", "10",
                               "--snr", "-20", "--format", "json"},
                   "{\"pfa\": 5e-324, \"q\": 3.00999999999998, \"snr_db\": -20, "
                   "\"d\": 2.0000000000000004, \"p_riv\": 5.524638388336628, "
                   "\"p_exact\": 9.444028592425997e-301, \"bw\": 1000, \"rc\": 10, "
                   "\"q_exact\": 38.58685582904937}\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalvestro
