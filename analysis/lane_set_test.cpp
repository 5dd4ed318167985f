#include "analysis/lane_set.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>
#include <vector>

namespace kalvestro {
namespace {

struct KernelCase {
  LaneSet wanted;
  LaneSet kernelsWidest;
  LaneSet runs;
};

TEST(LaneSetUpTo, IsTheWidestSetOfTheKernelUpToTheOneAsked) {
  const KernelCase cases[] = {
      {LaneSet::kAvx512, LaneSet::kAvx512, LaneSet::kAvx512},
      {LaneSet::kAvx512, LaneSet::kAvx2, LaneSet::kAvx2},
      {LaneSet::kAvx512, LaneSet::kSse2, LaneSet::kSse2},
      {LaneSet::kAvx2, LaneSet::kAvx512, LaneSet::kAvx2},
      {LaneSet::kAvx2, LaneSet::kAvx2, LaneSet::kAvx2},
      {LaneSet::kSse2, LaneSet::kAvx2, LaneSet::kSse2},
      {LaneSet::kScalar, LaneSet::kAvx512, LaneSet::kScalar},
      {LaneSet::kNeon, LaneSet::kNeon, LaneSet::kNeon},
      {LaneSet::kScalar, LaneSet::kNeon, LaneSet::kScalar},
      {LaneSet::kWasm128, LaneSet::kWasm128, LaneSet::kWasm128},
  };
  for (const KernelCase& c : cases) {
    EXPECT_EQ(LaneSetUpTo(c.wanted, c.kernelsWidest), c.runs)
        << static_cast<int>(c.wanted) << " in a kernel up to " << static_cast<int>(c.kernelsWidest);
  }
}

#if defined(KALVESTRO_AVX512_LANES) && __has_include(<sys/platform/x86.h>)
// The CPU as GCC's runtime reads it (its own CPUID, which GLIBC_TUNABLES does not touch), less what
// that variable tells the C library to take away: taking AVX2 away takes AVX-512 too. The lane
// sets' tests run again under -AVX512F and -FMA,-AVX2 (analysis/CMakeLists.txt).
TEST(LaneSets, AreWhatTheCpuHasLessWhatTheCLibraryIsToldToTakeAway) {
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  const std::string_view told = tunables == nullptr ? "" : tunables;
  const auto takenAway = [&](std::string_view feature) {
    return told.find(feature) != std::string_view::npos;
  };
  LaneSet widest = LaneSet::kSse2;
  if (__builtin_cpu_supports("avx2") && !takenAway("-AVX2")) {
    widest = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                     !takenAway("-AVX512F") && !takenAway("-AVX512DQ")
                 ? LaneSet::kAvx512
                 : LaneSet::kAvx2;
  }
  EXPECT_EQ(WidestLaneSet(), widest);
  std::vector<LaneSet> sets = {LaneSet::kScalar, LaneSet::kSse2};
  if (widest >= LaneSet::kAvx2) {
    sets.push_back(LaneSet::kAvx2);
  }
  if (widest == LaneSet::kAvx512) {
    sets.push_back(LaneSet::kAvx512);
  }
  EXPECT_EQ(LaneSetsHere(), sets);
}
#endif

}  // namespace
}  // namespace kalvestro
