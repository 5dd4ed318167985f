// The detection command end to end: one point as the window shows it, in every format.

#include <gtest/gtest.h>

#include <string>

#include "cli/table_test_support.h"

namespace kalvestro {
namespace {

// Runs the built program once per case and compares all it prints. The point gives d = 2 * 1000 *
// 10 * 10^(-20 / 5) = 2, which the window column shows as '2.' and the full column as
// 2.0000000000000004; the exact column has nothing for d and stays blank. Csv and json carry only
// the full and exact numbers. Both spellings, --format csv and --format=json, are accepted.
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
                   "| q | 1.29 | 1.290000000000001 | 1.2815515655446006 |\n"
                   "| d | 2. | 2.0000000000000004 |  |\n"
                   "| p(Riv.) % | 54.95 | 54.946507444068125 | 55.2769650359353 |\n"},
        OutputCase{"DetectionCsv",
                   QStringList{"detection"} + kTypicalPoint + QStringList{"--format", "csv"},
                   "pfa,q,snr_db,d,p_riv,p_exact,bw,rc,q_exact\n"
                   "10,1.290000000000001,-20,2.0000000000000004,54.946507444068125,"
                   "55.2769650359353,1000,10,1.2815515655446006\n"},
        OutputCase{"DetectionJson",
                   QStringList{"detection"} + kTypicalPoint + QStringList{"--format=json"},
                   kDetectionJson}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalvestro
