#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "analysis/partial_sums.h"

namespace kalvestro {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kHung = 90;
constexpr int kWrong = 91;
constexpr int kRightDuringBuild = 92;
constexpr auto kPatience = std::chrono::seconds(20);

// The child's status, or kHung after it was killed for taking longer than patience.
int StatusOf(pid_t child, std::chrono::seconds patience = kPatience) {
  const Clock::time_point deadline = Clock::now() + patience;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return kHung;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// What a forked child computes: the cited threshold and estimate, from the table and the grid.
int ComputeInChild() {
  const bool right = ThresholdFor(10) == 1.2900000000000009 && PartialSums::Get().size() == 53123 &&
                     PartialSums::Get().Erf(3 / std::sqrt(2.0), 3.141592654) == 0.99735699465904071;
  return right ? 0 : kWrong;
}

struct Trial {
  int status;
  // Whether the fork came after the worker began to grow the tables and before it was done.
  bool duringBuild;
};

// In a fresh process, which has grown nothing yet: a worker thread grows the table and the grid
// tails, and after the delay the process forks a child that computes too. The trial's process
// ends with the child's status, or kRightDuringBuild where the child was right and the fork came
// while the worker was growing the tables.
Trial RunTrial(std::chrono::microseconds delay) {
  const pid_t trial = fork();
  if (trial == 0) {
    std::atomic<bool> started{false}, done{false};
    std::thread worker([&] {
      started = true;
      ThresholdFor(0.2);
      PartialSums::Get().size();
      done = true;
    });
    const Clock::time_point until = Clock::now() + delay;
    while (Clock::now() < until) {
    }
    const bool duringBuild = started && !done;
    const pid_t child = fork();
    if (child == 0) {
      _exit(ComputeInChild());
    }
    const int status = StatusOf(child);
    worker.join();
    _exit(status == 0 && duringBuild ? kRightDuringBuild : status);
  }
  // Longer than the trial waits for its child, so that the trial can end it.
  const int status = StatusOf(trial, 2 * kPatience);
  return {status == kRightDuringBuild ? 0 : status, status == kRightDuringBuild};
}

// Every fork must let the child finish, in particular one that comes while another thread grows
// the shared tables, where a lock held by that thread would never be released in the child.
TEST(PartialSumsFork, AChildForkedWhileAnotherThreadGrowsTheTablesFinishes) {
#ifdef __SANITIZE_ADDRESS__
  // AddressSanitizer's allocator takes no lock around fork, so a child forked while the worker
  // allocates can block in malloc itself, whatever the tables do; glibc's malloc forks safely.
  GTEST_SKIP() << "the sanitizer's allocator is not safe across fork";
#endif
  // How long growing them takes, measured in a process of its own.
  const Clock::time_point start = Clock::now();
  const pid_t probe = fork();
  if (probe == 0) {
    _exit(ComputeInChild());
  }
  ASSERT_EQ(StatusOf(probe), 0);
  const auto build = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
  int duringBuild = 0;
  for (int k = 0; k < 200 && duringBuild < 8; ++k) {
    const Trial trial = RunTrial(build * (k % 16) / 10);
    ASSERT_NE(trial.status, kHung) << "the forked child hung, trial " << k;
    ASSERT_EQ(trial.status, 0) << "trial " << k;
    duringBuild += trial.duringBuild;
  }
  EXPECT_GT(duringBuild, 0) << "no fork came while the tables were growing";
}

}  // namespace
}  // namespace kalvestro
