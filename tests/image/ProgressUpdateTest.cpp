#include "image/ProgressUpdate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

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

}  // namespace
}  // namespace pixtrel
