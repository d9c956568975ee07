// Many nested runs with many threads. Its real value is under ThreadSanitizer (build-tsan),
// where any race in the framework's bookkeeping shows up; in other builds it checks the sums.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"

using namespace pixtrel;

TEST(MultiCoreSoak, NestedRunsWithFailuresStayConsistent) {
  ProcessorCountOverride cpus(16);
  for (int round = 0; round < 40; ++round) {
    std::vector<int64_t> rowSums(24, 0);
    ParallelFor(0, 23, [&](int32_t row) {
      std::vector<int64_t> cells(32, 0);
      ParallelFor(0, 31, [&](int32_t x) { cells[x] = int64_t{row} * 32 + x; });
      for (int64_t v : cells) rowSums[row] += v;
    });
    for (int row = 0; row < 24; ++row) ASSERT_EQ(rowSums[row], row * 32 * 32 + 31 * 32 / 2);

    // Failing nested runs: every level re-raises one error and nothing leaks or hangs.
    std::atomic<int> failures{0};
    try {
      ParallelFor(0, 7, [&](int32_t row) {
        try {
          ParallelFor(0, 15, [&](int32_t x) {
            if ((x + row + round) % 5 == 0) throw Exception("cell failed");
          });
        } catch (const Exception&) {
          ++failures;
          throw;
        }
      });
      FAIL() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "cell failed");
    }
    EXPECT_EQ(failures.load(), 8);
  }
  EXPECT_EQ(LiveThreadCount(), 0);
}

// Runs started side by side from several threads share the pooled workers (and create threads
// of their own when none is idle): every run must see exactly its own indices, once each, and
// its own error, whichever worker ran its blocks.
TEST(MultiCoreSoak, ConcurrentRunsKeepTheirOwnBlocks) {
  ProcessorCountOverride cpus(4);
  constexpr int kCallers = 4;
  constexpr int kRounds = 60;
  std::vector<int> badRounds(kCallers, 0);
  std::vector<std::thread> callers;
  for (int caller = 0; caller < kCallers; ++caller) {
    callers.emplace_back([caller, &badRounds] {
      for (int round = 0; round < kRounds; ++round) {
        const int32_t count = 50 + 7 * caller + round;
        std::vector<int> visits(static_cast<size_t>(count), 0);
        ParallelFor(0, count - 1, [&](int32_t i) { ++visits[static_cast<size_t>(i)]; });
        for (int v : visits) badRounds[caller] += v != 1;
        try {
          ParallelFor(0, count - 1, [&](int32_t i) {
            if (i == count - 1) throw Exception("caller " + std::to_string(caller));
          });
          ++badRounds[caller];
        } catch (const Exception& e) {
          badRounds[caller] += e.Message() != "caller " + std::to_string(caller);
        }
      }
    });
  }
  for (std::thread& t : callers) t.join();
  for (int caller = 0; caller < kCallers; ++caller) EXPECT_EQ(badRounds[caller], 0) << caller;
  EXPECT_EQ(LiveThreadCount(), 0);
}
