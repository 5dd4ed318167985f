#pragma once

#include <vector>

namespace kalvestro::testing_grids {

// The accuracy report's grids, written out here on their own for the tests that check its
// summaries by brute force: p(FA) 1 to 9 times each power of ten from 1e-6 % to 0.009 %, then
// 0.01 % to 49.5 % by 0.01 %; d 0 to 40 in stepsPerUnit steps a unit.
inline std::vector<double> PfaGrid() {
  std::vector<double> grid;
  for (double divisor : {1e6, 1e5, 1e4, 1e3}) {
    for (int k = 1; k <= 9; ++k) {
      grid.push_back(k / divisor);
    }
  }
  for (int k = 1; k <= 4950; ++k) {
    grid.push_back(k / 100.0);
  }
  return grid;
}

inline std::vector<double> IndexGrid(int stepsPerUnit) {
  std::vector<double> grid;
  for (int k = 0; k <= 40 * stepsPerUnit; ++k) {
    grid.push_back(k / static_cast<double>(stepsPerUnit));
  }
  return grid;
}

}  // namespace kalvestro::testing_grids
