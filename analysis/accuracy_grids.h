#pragma once

#include <vector>

namespace kalvestro {

// What the accuracy report measures: its tables' rows, the fine grids its summaries search, the
// example receiver of its requirements, and how the report names each grid.

// The rows of the tables.
inline constexpr double kThresholdTablePfas[] = {
    0.000001, 0.00001, 0.0001, 0.001, 0.01, 0.02, 0.05, 0.1, 0.13, 0.14, 0.2,
    0.5,      1,       2,      5,     10,   20,   30,   40,  49,   49.5};
inline constexpr double kAskedTablePfas[] = {0.000001, 0.0001, 0.01, 0.1, 1, 10};
inline constexpr double kAskedTableIndices[] = {0, 1, 4, 10, 20, 40};
inline constexpr double kDetectionPfas[] = {10, 1, 0.1};
inline constexpr double kDetectionTableIndices[] = {0, 0.5, 1,  2,  3,  4,  5,  6,
                                                    8, 10,  15, 20, 25, 30, 35, 40};

// The point the report quotes for what a user gets where the q is pinned.
inline constexpr double kAskedExamplePfa = 0.01;
inline constexpr double kAskedExampleIndex = 10;

// The example receiver and the p(Riv.) wanted of it, at each of kDetectionPfas.
inline constexpr double kRequirementBw = 1000;
inline constexpr double kRequirementRc = 10;
inline constexpr double kRequirementPds[] = {50, 90, 99};

// p(FA) from 1e-6 % up: 1 to 9 times each power of ten below 0.01 %, then 0.01 % to the largest
// p(FA) in steps of 0.01 %; each the double nearest its decimal.
std::vector<double> FinePfaGrid();
inline constexpr const char* kFinePfaGridText = "p(FA) 1e-06 to 49.5";
inline constexpr const char* kFinePfaGridLongText =
    "1 to 9 times each power of ten from 1e-06 % to 0.009 %, then 0.01 % to 49.5 % in steps of "
    "0.01";

// d from 0 to 40 in steps of 0.01, and in steps of 0.1 for the grid of every p(FA) and d.
std::vector<double> FineIndexGrid();
inline constexpr const char* kFineIndexGridText = "d 0 to 40 by 0.01";
std::vector<double> CoarseIndexGrid();
inline constexpr const char* kCoarseIndexGridText = "d 0 to 40 by 0.1";

}  // namespace kalvestro
