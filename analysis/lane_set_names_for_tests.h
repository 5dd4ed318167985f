#pragma once

#include <gtest/gtest.h>

#include "analysis/lane_set.h"

namespace kalvestro {

// The name a test over every lane set gives each instance.
inline const char* LaneSetTestName(const testing::TestParamInfo<LaneSet>& info) {
  return LaneSetName(info.param);
}

}  // namespace kalvestro
