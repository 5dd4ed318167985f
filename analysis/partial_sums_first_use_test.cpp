#include <gtest/gtest.h>

#include <cmath>
#include <latch>
#include <random>
#include <span>
#include <thread>
#include <vector>

#include "analysis/detection_percents.h"
#include "analysis/partial_sums.h"
#include "arith/calc_state.h"
#include "arith/erf_estimate.h"
#include "arith/threshold.h"

namespace kalvestro {
namespace {

constexpr double kPi = 3.14159;

// Each thread's bounds: rising, falling, and at random over the whole table and beyond it.
std::vector<std::vector<double>> BoundsOfEachThread() {
  std::vector<std::vector<double>> bounds(4);
  for (int k = 0; k <= 300; ++k) {
    bounds[0].push_back(k * 0.02);
    bounds[1].push_back(6.0 - k * 0.02);
  }
  std::mt19937_64 random(20261222);
  std::uniform_real_distribution<double> uniform(-0.1, 6.0);
  for (std::size_t t = 2; t < bounds.size(); ++t) {
    for (int k = 0; k <= 300; ++k) {
      bounds[t].push_back(uniform(random));
    }
  }
  return bounds;
}

// Its own program, so that nothing has grown the table or worked out the grid tails before the
// threads ask, all at once, each for bounds of its own.
TEST(PartialSumsFirstUse, ThreadsGrowingTheTableAtOnceGetTheRunningSum) {
  const std::vector<std::vector<double>> bounds = BoundsOfEachThread();
  std::vector<std::vector<double>> expected(bounds.size());
  for (std::size_t t = 0; t < bounds.size(); ++t) {
    for (const double upper : bounds[t]) {
      expected[t].push_back(ErfEstimate(upper, kPi));
    }
  }
  // Two threads more run the kernel in lanes over points of their own, at bounds across the table.
  std::vector<std::vector<double>> ds(2);
  std::vector<std::vector<double>> percents(ds.size());
  std::mt19937_64 random(20270104);
  std::uniform_real_distribution<double> uniform(0.0, 40.0);
  for (std::vector<double>& d : ds) {
    for (int k = 0; k < 3000; ++k) {
      d.push_back(uniform(random));
    }
  }
  const double kernelQ = 7.5;
  std::latch start(static_cast<std::ptrdiff_t>(bounds.size() + ds.size()));
  std::vector<std::vector<double>> found(bounds.size());
  std::vector<double> q(bounds.size());
  std::vector<const PartialSums*> tables(bounds.size());
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < ds.size(); ++t) {
    threads.emplace_back([&, t] {
      percents[t].resize(ds[t].size());
      start.arrive_and_wait();
      DetectionPercents(std::span(&kernelQ, 1), ds[t], percents[t]);
    });
  }
  for (std::size_t t = 0; t < bounds.size(); ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      tables[t] = &PartialSums::Get();
      if (t % 2 == 0) {
        q[t] = ThresholdFor(10);
      }
      for (const double upper : bounds[t]) {
        found[t].push_back(tables[t]->Erf(upper, kPi));
      }
      if (t % 2 == 1) {
        q[t] = ThresholdFor(10);
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  for (std::size_t t = 0; t < ds.size(); ++t) {
    for (std::size_t k = 0; k < ds[t].size(); ++k) {
      ASSERT_EQ(percents[t][k], DetectionPercentAt(kernelQ, ds[t][k]).value)
          << "kernel thread " << t << " d " << ds[t][k];
    }
  }
  for (std::size_t t = 0; t < bounds.size(); ++t) {
    EXPECT_EQ(tables[t], tables[0]);
    EXPECT_EQ(q[t], 1.2900000000000009);
    for (std::size_t k = 0; k < bounds[t].size(); ++k) {
      ASSERT_EQ(found[t][k], expected[t][k]) << "thread " << t << " bound " << bounds[t][k];
    }
  }
}

// The grid tails are worked out as far as the p(FA) asked need. Threads asking at once, from the
// largest p(FA) down, from the smallest up and at random, each get the window's own search.
TEST(PartialSumsFirstUse, ThreadsGrowingTheGridTailsAtOnceGetTheSearchesThreshold) {
  std::vector<std::vector<double>> pfas(4);
  for (int k = 1; k <= 4950; k += 7) {
    pfas[0].push_back((4951 - k) / 100.0);
    pfas[1].push_back(k / 1000.0);
  }
  std::mt19937_64 random(20261223);
  std::uniform_real_distribution<double> uniform(-1.0, 50.0);
  for (std::size_t t = 2; t < pfas.size(); ++t) {
    for (int k = 0; k < 700; ++k) {
      pfas[t].push_back(uniform(random));
    }
  }
  std::latch start(static_cast<std::ptrdiff_t>(pfas.size()));
  std::vector<std::vector<double>> found(pfas.size());
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < pfas.size(); ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      for (const double pfa : pfas[t]) {
        found[t].push_back(ThresholdFor(pfa));
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  for (std::size_t t = 0; t < pfas.size(); ++t) {
    for (std::size_t k = 0; k < pfas[t].size(); ++k) {
      CalcState state;
      if (SearchThreshold(pfas[t][k], state) == SearchOutcome::Searched) {
        ASSERT_EQ(found[t][k], state.q) << "thread " << t << " p(FA) " << pfas[t][k];
      } else {
        ASSERT_TRUE(std::isnan(found[t][k])) << "thread " << t << " p(FA) " << pfas[t][k];
      }
    }
  }
}

}  // namespace
}  // namespace kalvestro
