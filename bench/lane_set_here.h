#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "analysis/lane_set.h"

// Whether this CPU runs lanes; a benchmark of a lane set it lacks says so instead of a time.
inline bool Here(kalvestro::LaneSet lanes, benchmark::State& state) {
  const std::vector<kalvestro::LaneSet> here = kalvestro::LaneSetsHere();
  if (std::ranges::find(here, lanes) == here.end()) {
    state.SkipWithError("not on this CPU");
    return false;
  }
  return true;
}
