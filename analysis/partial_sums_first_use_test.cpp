#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

#include "analysis/partial_sums.h"
#include "arith/erf_estimate.h"

namespace kalvestro {
namespace {

// Its own program, so that nothing has built the table or the grid tails before the threads ask.
TEST(PartialSumsFirstUse, TwoThreadsAskingAtOnceShareOneWholeTable) {
  constexpr int kThreads = 2;
  std::latch start(kThreads);
  std::vector<const PartialSums*> tables(kThreads);
  std::vector<double> erf(kThreads);
  std::vector<double> q(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      tables[i] = &PartialSums::Get();
      q[i] = ThresholdFor(10);
      erf[i] = tables[i]->Erf(4.0, 3.14159);
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(tables[i], tables[0]);
    EXPECT_EQ(q[i], 1.2900000000000009);
    EXPECT_EQ(erf[i], ErfEstimate(4.0, 3.14159));
  }
}

}  // namespace
}  // namespace kalvestro
