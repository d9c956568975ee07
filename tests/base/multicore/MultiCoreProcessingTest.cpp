/*
 * Drives TMultiCoreProcess and the ParallelFor and ParallelRun helpers under a forced processor
 * count, using LambdaProcess for the per-block code. The tests check how an inclusive range is
 * split into indexed blocks, which thread runs each block, and how failures from workers and from
 * the caller come back as one exception. RecordRun collects the blocks under a mutex and sorts
 * them by index, so the order in which threads finish does not matter. Several failure tests make
 * one block wait through WaitUntilAborted, which fixes which error is recorded first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <mutex>
#include <vector>

#include "base/Exceptions.h"
#include "base/multicore/LambdaProcess.h"
#include "base/multicore/MultiCoreProcessing.h"

using namespace pixtrel;
using pixtrel::testing::LambdaProcess;

namespace {

struct RecordedBlock {
  int32_t first, last, index;
  std::thread::id thread;
  bool operator==(const RecordedBlock&) const = default;
};

// Runs an inclusive range and records every block with the thread that ran it.
std::vector<RecordedBlock> RecordRun(int32_t first, int32_t last, int32_t minBlock, int32_t threads) {
  // The lambda runs on several threads at once, so the shared vector is only touched under this
  // mutex.
  std::mutex lock;
  std::vector<RecordedBlock> seen;
  LambdaProcess process([&](LambdaProcess&, bool, const TThreadBlock& b) {
    std::lock_guard<std::mutex> guard(lock);
    seen.push_back({b.First, b.Last, b.Index, std::this_thread::get_id()});
  });
  process.Run(first, last, minBlock, threads);
  // Blocks finish in any order; sorting by Index restores the split order that the cases list.
  std::sort(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.index < b.index; });
  return seen;
}

}  // namespace

TEST(MultiCoreSplit, BlocksFollowTheSplitRule) {
  struct Case {
    int32_t first, last, minBlock, threads;
    std::vector<std::pair<int32_t, int32_t>> blocks;
  };
  // Worked example for the first case: 100 items over 3 threads give blocks of 33, 33 and 34, so
  // the last block takes the remainder. In the second case, 100 items cannot fill two blocks of
  // 64, so the range stays whole.
  const Case cases[] = {
      {0, 99, 1, 3, {{0, 32}, {33, 65}, {66, 99}}},
      {0, 99, 64, 16, {{0, 99}}},
      {0, 9, 1, 4, {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}}},
      {0, 9, 0, 4, {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}}},  // MinBlockSize 0 counts as 1
      {5, 4, 1, 4, {{5, 4}}},                                  // empty range: one empty block
      {0, 0, 1, 16, {{0, 0}}},
      {10, 20, 2, 2, {{10, 14}, {15, 20}}},
      {-7, 2, 1, 3, {{-7, -5}, {-4, -2}, {-1, 2}}},
      {0, 99, 1, 0, {{0, 99}}},  // a thread count of 0 in the split counts as 1
  };
  // The split depends on the processor count, so it is fixed here to keep the cases reproducible.
  ProcessorCountOverride cpus(16);
  for (const Case& c : cases) {
    // Run is never given 0 here, because 0 makes Run choose its own thread count (see the next
    // test). SplitRange below gets the raw 0 and must treat it as 1.
    std::vector<RecordedBlock> seen = RecordRun(c.first, c.last, c.minBlock, c.threads == 0 ? 1 : c.threads);
    ASSERT_EQ(seen.size(), c.blocks.size()) << c.first << ".." << c.last << " threads " << c.threads;
    for (size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i].first, c.blocks[i].first);
      EXPECT_EQ(seen[i].last, c.blocks[i].second);
      EXPECT_EQ(seen[i].index, static_cast<int32_t>(i));
    }
    // Only the block count is compared for SplitRange; the bounds were already checked through the
    // recorded blocks.
    const auto split = TMultiCoreProcess::SplitRange(c.first, c.last, c.minBlock, c.threads);
    EXPECT_EQ(split.size(), c.blocks.size());
  }
}

TEST(MultiCoreSplit, ChosenThreadCountRunsOneBlockPerThread) {
  ProcessorCountOverride cpus(16);
  // A thread count of 0 lets the framework choose, which with 16 processors gives 16 blocks.
  std::vector<RecordedBlock> seen = RecordRun(0, 99, 1, 0);
  ASSERT_EQ(seen.size(), 16u);
  EXPECT_EQ(seen.back().last, 99);
  // A pooled worker that is done with its block may take a later one of the same run, so the
  // workers need not be 15 distinct threads; none of them is the caller.
  EXPECT_EQ(seen[0].thread, std::this_thread::get_id());  // block 0 runs on the caller
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i].thread, std::this_thread::get_id()) << i;
  // Once Run has returned, no worker may still count as live.
  EXPECT_EQ(LiveThreadCount(), 0);
}

TEST(MultiCoreSplit, WorkerThreadCountFollowsProcessorsAndLiveThreads) {
  ProcessorCountOverride cpus(4);
  // The expectations follow threads-per-core times processors, capped by the second argument. For
  // example, 2 × 4 gives 8, 8 × 4 = 32 is capped to 16, and 1 × 4 is capped to 2.
  EXPECT_EQ(WorkerThreadCount(1, 16), 4);
  EXPECT_EQ(WorkerThreadCount(2, 16), 8);
  EXPECT_EQ(WorkerThreadCount(8, 16), 16);
  EXPECT_EQ(WorkerThreadCount(1, 2), 2);
  EXPECT_EQ(WorkerThreadCount(0, 16), 4);  // 0 threads per core counts as 1
  {
    ProcessorCountOverride one(1);
    EXPECT_EQ(WorkerThreadCount(2, 16), 1);
  }
  // A run in progress reduces the split of a nested run.
  std::atomic<int32_t> nested{0};
  std::atomic<bool> measured{false};
  // Run(0, 1, 1, 2) gives two blocks. The caller's block measures while the worker's block spins,
  // so the one live worker takes one of the four processors and the nested split gets 3.
  LambdaProcess process([&](LambdaProcess&, bool onCaller, const TThreadBlock&) {
    if (!onCaller) {
      while (!measured) std::this_thread::yield();  // still running while the caller measures
      return;
    }
    nested = WorkerThreadCount(1, 16);
    measured = true;
  });
  process.Run(0, 1, 1, 2);
  EXPECT_EQ(nested.load(), 3);
}

TEST(MultiCoreSplit, OneProcessorRunsBlocksInOrderOnCallerAndKeepsExceptionClass) {
  ProcessorCountOverride cpus(1);
  std::vector<RecordedBlock> seen;
  LambdaProcess process([&](LambdaProcess&, bool onCaller, const TThreadBlock& b) {
    EXPECT_TRUE(onCaller);
    seen.push_back({b.First, b.Last, b.Index, std::this_thread::get_id()});
    // With one processor, blocks 0 to 4 run in order on the caller. Failing at index 2 means
    // indices 3 and 4 never run, and the ERangeError keeps its class.
    if (b.Index == 2) throw ERangeError("third block");
  });
  try {
    process.Run(0, 9, 1, 4);
    FAIL() << "no exception";
  } catch (const ERangeError& e) {
    EXPECT_EQ(e.Message(), "third block");
  }
  ASSERT_EQ(seen.size(), 3u);  // the blocks after the failing one did not run
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[i].index, i);
    EXPECT_EQ(seen[i].thread, std::this_thread::get_id());
  }
}

TEST(MultiCoreSplit, ParallelDisabledMakesOneBlockOnTheCaller) {
  ProcessorCountOverride cpus(8);
  // The enable flag is global; it is switched back on before any ASSERT, so a failing assertion
  // cannot leave later tests serial.
  SetParallelEnabled(false);
  EXPECT_EQ(WorkerThreadCount(1, 16), 1);
  std::vector<std::thread::id> threads;
  ParallelFor(0, 99, [&](int32_t) { threads.push_back(std::this_thread::get_id()); });
  SetParallelEnabled(true);
  ASSERT_EQ(threads.size(), 100u);
  for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(MultiCoreFailure, FirstRecordedWorkerErrorWins) {
  ProcessorCountOverride cpus(3);
  // Block 0 runs on the caller and returns. Block 2 waits until block 1's failure is recorded, so
  // "first failure" is the error that wins.
  LambdaProcess process([](LambdaProcess& self, bool, const TThreadBlock& b) {
    if (b.Index == 1) throw EInOutError("first failure");
    if (b.Index == 2) {
      self.WaitUntilAborted();
      throw EInOutError("second failure");
    }
  });
  try {
    process.Run(0, 2, 1, 3);
    FAIL() << "no exception";
  } catch (const EInOutError&) {
    FAIL() << "a worker's exception class must not cross the join";
  } catch (const Exception& e) {
    // A worker's exception is rebuilt as a plain Exception carrying only the message, so ClassName
    // reports the base class.
    EXPECT_STREQ(e.ClassName(), "Exception");
    EXPECT_EQ(e.Message(), "first failure");
  }
}

TEST(MultiCoreFailure, ErrorOutranksAbortInEitherOrder) {
  ProcessorCountOverride cpus(3);
  for (bool abortFirst : {true, false}) {
    // Block 1 throws first and block 2 throws only after the abort flag is set. abortFirst decides
    // which of them throws EAbort and which the error; in both orders the error must be the one
    // that is raised.
    LambdaProcess process([abortFirst](LambdaProcess& self, bool, const TThreadBlock& b) {
      const bool first = b.Index == 1;
      if (b.Index == 0) return;
      if (!first) self.WaitUntilAborted();
      if (first == abortFirst) throw EAbort();
      throw Exception("worker error");
    });
    try {
      process.Run(0, 2, 1, 3);
      FAIL() << "no exception";
    } catch (const EAbort&) {
      FAIL() << "abort raised although an error was recorded (abortFirst " << abortFirst << ")";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "worker error");
    }
  }
  // When only aborts are recorded, EAbort itself is what Run raises.
  LambdaProcess onlyAbort([](LambdaProcess&, bool onCaller, const TThreadBlock&) {
    if (!onCaller) throw EAbort();
  });
  EXPECT_THROW(onlyAbort.Run(0, 2, 1, 3), EAbort);
}

TEST(MultiCoreFailure, NonStandardThrownValuesNeitherCrashNorHang) {
  ProcessorCountOverride cpus(4);
  LambdaProcess process([](LambdaProcess&, bool onCaller, const TThreadBlock& b) {
    // Both throws happen on workers with no ordering between them, so either message may be the
    // one recorded first.
    if (!onCaller && b.Index == 1) throw 42;
    if (!onCaller && b.Index == 2) throw std::runtime_error("runtime");
  });
  try {
    process.Run(0, 3, 1, 4);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message() == "Unknown error in worker thread" || e.Message() == "runtime") << e.Message();
  }
  EXPECT_EQ(LiveThreadCount(), 0);
}

TEST(MultiCoreFailure, CallerBlockErrorPropagatesAfterWorkersJoined) {
  ProcessorCountOverride cpus(4);
  std::atomic<int> workersDone{0};
  LambdaProcess process([&](LambdaProcess& self, bool onCaller, const TThreadBlock&) {
    // The three workers spin until Aborted, which only the caller's failure sets. workersDone
    // reaching 3 therefore shows that Run joined them all before rethrowing.
    if (onCaller) throw EConvertError("caller failed");
    self.WaitUntilAborted();  // the caller's failure tells polling workers to stop
    ++workersDone;
  });
  EXPECT_THROW(process.Run(0, 3, 1, 4), EConvertError);
  EXPECT_EQ(workersDone.load(), 3);
  EXPECT_EQ(LiveThreadCount(), 0);
}

TEST(MultiCoreFailure, FloatingPointFaultsInBlocksAreErrors) {
  for (int32_t cpus : {1, 4}) {
    ProcessorCountOverride forced(cpus);
    // volatile keeps the compiler from folding these operations at compile time, so the fault
    // happens at run time inside a block.
    volatile double zero = 0.0, huge = 1e300;
    // With four processors, block 0 runs on the caller and block 3 on a worker; with one
    // processor, both run on the caller.
    for (int faultyBlock : {0, 3}) {
      auto expectMessage = [&](auto fault, const char* message) {
        LambdaProcess process([&](LambdaProcess&, bool, const TThreadBlock& b) {
          if (b.Index == faultyBlock) fault();
        });
        try {
          process.Run(0, 3, 1, 4);
          ADD_FAILURE() << "no exception for " << message;
        } catch (const Exception& e) {
          EXPECT_EQ(e.Message(), message) << "cpus " << cpus << " block " << faultyBlock;
        }
      };
      expectMessage(
          [&] {
            volatile double r = zero / zero;
            (void)r;
          },
          "Invalid floating point operation");
      expectMessage(
          [&] {
            volatile double r = 1.0 / zero;
            (void)r;
          },
          "Floating point division by zero");
      expectMessage(
          [&] {
            // 1e300 squared exceeds the largest double, which is about 1.8e308, so the product
            // overflows.
            volatile double r = huge * huge;
            (void)r;
          },
          "Floating point overflow");
    }
  }
}

TEST(MultiCoreResults, ForcedOneThreadAndManyThreadsGiveIdenticalRows) {
  const int width = 257, height = 131;
  auto render = [&](int32_t cpus) {
    ProcessorCountOverride forced(cpus);
    std::vector<double> image(static_cast<size_t>(width) * height);
    ParallelFor(0, height - 1, [&](int32_t y) {
      // Each row depends only on its own y and is computed serially inside a single block, so
      // every split must give identical doubles.
      double carry = y * 0.37;  // a row-local recurrence, order-dependent within the row
      for (int x = 0; x < width; ++x) {
        carry = carry * 0.91 + (x ^ y) * 0.013;
        image[static_cast<size_t>(y) * width + x] = carry;
      }
    });
    return image;
  };
  const std::vector<double> single = render(1);
  EXPECT_EQ(render(2), single);
  EXPECT_EQ(render(16), single);
}

TEST(MultiCoreResults, ParallelRunRunsEveryTaskOnce) {
  ProcessorCountOverride cpus(16);
  std::vector<int> hits(5, 0);
  std::vector<TParallelTask> tasks;
  // Each task gets its own counter through the void pointer, so a task run twice or skipped shows
  // in hits.
  for (int& hit : hits) tasks.push_back({[](void* arg) { ++*static_cast<int*>(arg); }, &hit});
  ParallelRun(tasks);
  EXPECT_EQ(hits, std::vector<int>(5, 1));
  ParallelRun({});  // nothing to do
  int calls = 0;
  // Unlike Run, which makes one empty block for an inverted range, ParallelFor calls its body zero
  // times for 5..4.
  ParallelFor(5, 4, [&](int32_t) { ++calls; });  // empty range
  EXPECT_EQ(calls, 0);
}
