// Many nested runs with many threads. Its real value is under ThreadSanitizer (build-tsan),
// where any race in the framework's bookkeeping shows up; in other builds it checks the sums.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "base/Exceptions.h"
#include "processing/multicore/MultiCoreProcessing.h"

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
