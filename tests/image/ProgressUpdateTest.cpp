#include "image/ProgressUpdate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "image/RowProgress.h"

namespace pixtrel {
namespace {

class TCountingReceiver : public TProgressReceiver {
public:
  std::atomic<int64_t> calls{0};
  std::atomic<int64_t> sum{0};
  void ProgressUpdate(int32_t progress) override {
    ++calls;
    sum += progress;
  }
};

TEST(ProgressUpdate, InstallsRestoresAndReachesFromWorkers) {
  ProgressUpdate(50);  // nothing installed: ignored
  TCountingReceiver shell, preview;
  TProgressReceiver* before = SetProgressReceiver(&shell);
  // A preview redirects it for its run and puts the shell's back.
  EXPECT_EQ(SetProgressReceiver(&preview), &shell);
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t) {
    workers.emplace_back([] {
      for (int i = 0; i < 1000; ++i) ProgressUpdate(-i);
    });
  }
  for (auto& w : workers) w.join();
  EXPECT_EQ(SetProgressReceiver(&shell), &preview);
  ProgressUpdate(100);
  EXPECT_EQ(preview.calls, 4000);
  EXPECT_EQ(preview.sum, -4 * 499500);
  EXPECT_EQ(shell.calls, 1);
  EXPECT_EQ(shell.sum, 100);
  SetProgressReceiver(before);
}

// A background load routes its own thread's progress (here: to nowhere, then to its caller)
// while the main thread keeps reporting to the shell; the route ends with its scope.
TEST(ProgressUpdate, ThreadScopeRoutesOnlyItsOwnThread) {
  TCountingReceiver shell, own;
  TProgressReceiver* before = SetProgressReceiver(&shell);
  std::thread background([&] {
    TThreadProgressScope silent(nullptr);
    EXPECT_EQ(CurrentProgressReceiver(), nullptr);
    ProgressUpdate(10);
    {
      TThreadProgressScope toCaller(&own);
      ProgressUpdate(20);
    }
    ProgressUpdate(30);  // back to the outer route: still silent
  });
  background.join();
  ProgressUpdate(100);
  EXPECT_EQ(own.calls, 1);
  EXPECT_EQ(own.sum, 20);
  EXPECT_EQ(shell.calls, 1);
  EXPECT_EQ(shell.sum, 100);
  {
    TThreadProgressScope here(&own);
    ProgressUpdate(5);
  }
  ProgressUpdate(7);  // the scope is gone: the shell's receiver again
  EXPECT_EQ(own.sum, 25);
  EXPECT_EQ(shell.sum, 107);
  SetProgressReceiver(before);
}

class TRecordingReceiver : public TProgressReceiver {
public:
  std::mutex lock;
  std::vector<int32_t> seen;
  void ProgressUpdate(int32_t progress) override {
    std::lock_guard guard(lock);
    seen.push_back(progress);
  }
};

std::vector<int32_t> OneToHundred() {
  std::vector<int32_t> all;
  for (int32_t p = 1; p <= 100; ++p) all.push_back(p);
  return all;
}

// Steps counted on several threads report every percentage they reach exactly once.
TEST(RowProgress, ThreadsSharingACounterReportEachPercentOnce) {
  struct TCase {
    int64_t steps;
    int32_t first, last;
    std::vector<int32_t> expected;
  } cases[] = {
      {1000, 0, 100, OneToHundred()}, {3, 2, 98, {34, 66, 98}}, {4, 50, 100, {62, 75, 87, 100}}, {0, 0, 100, {}}};
  for (const TCase& test : cases) {
    TRecordingReceiver receiver;
    TProgressReceiver* before = SetProgressReceiver(&receiver);
    TRowProgress progress(test.steps, test.first, test.last);
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
      workers.emplace_back([&, t] {
        for (int64_t i = t; i < test.steps; i += 4) progress.StepDone();
      });
    for (auto& w : workers) w.join();
    SetProgressReceiver(before);
    std::sort(receiver.seen.begin(), receiver.seen.end());
    EXPECT_EQ(receiver.seen, test.expected) << test.steps << " steps";
  }
}

}  // namespace
}  // namespace pixtrel
