#pragma once

#include <gtest/gtest.h>

#include "analysis/lane_set.h"

namespace kalvestro {

// The name a test over every lane set gives each instance.
inline const char* LaneSetName(const testing::TestParamInfo<LaneSet>& info) {
  switch (info.param) {
    case LaneSet::kSse2:
      return "Sse2";
    case LaneSet::kAvx2:
      return "Avx2";
    case LaneSet::kAvx512:
      return "Avx512";
    case LaneSet::kNeon:
      return "Neon";
    case LaneSet::kWasm128:
      return "Wasm128";
    default:
      return "Scalar";
  }
}

}  // namespace kalvestro
