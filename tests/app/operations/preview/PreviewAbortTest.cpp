// A slider move during a running preview stops the filter in the middle of its rows: the
// preview's progress route raises the silent abort at the filter's next report.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/catalogue/RememberedParameters.h"
#include "app/operations/preview/HandlerPreview.h"
#include "app/operations/preview/PreviewController.h"
#include "app/operations/preview/PreviewThreadWorker.h"
#include "base/MainThread.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/ProgressUpdate.h"
#include "support/FixtureImages.h"
#include "support/RandomImages.h"

namespace pixtrel {
namespace {

struct TFakeTimer : TPreviewTimer {
  bool active = false;
  void Start(int32_t) override { active = true; }
  void Stop() override { active = false; }
  bool Active() const override { return active; }
};

// The main window's status bar as the filters' threads see it: the first reports of a run wait
// until the test has moved the slider, so the abort arrives at a known point of the run. Records
// the largest percentage that reached it from the computation's threads.
class TStatusBarStandIn : public TProgressReceiver {
public:
  void ProgressUpdate(int32_t progress) override {
    if (IsMainThread()) return;  // the controller's closing 100
    std::unique_lock lock(mutex_);
    largest_ = std::max(largest_, progress);
    reported_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return released_; });
  }
  void WaitForFirstReport() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return reported_; });
  }
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  int32_t Largest() {
    std::lock_guard lock(mutex_);
    return largest_;
  }

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool reported_ = false, released_ = false;
  int32_t largest_ = -1;
};

struct TAbortCase {
  const char* name;
  TCommandId command;
  std::vector<std::string_view> names;  // the parameters of the dialog's rows
  std::vector<double> slowValues;       // the run that is aborted
  std::vector<double> quickValues;      // the slider's new position, computed after the abort
  TFixedValues fixed;                   // values the dialog does not show (the gamma setting)
};

TEST(PreviewAbort, ASliderMoveStopsARunningFilterAndLeavesTheDocumentIntact) {
  const TAbortCase cases[] = {
      {"median 15", TCommandId::MedianFilter, {"size"}, {15}, {3}, {}},
      {"Gauss blur 12",
       TCommandId::Smooth,
       {"filter-size", "direction", "filter-type"},
       {12, 0, 2},
       {2, 0, 2},
       {{"gamma", 1.0}}},
  };
  const ProcessorCountOverride twoThreads(2);
  for (const TAbortCase& test : cases) {
    SCOPED_TRACE(test.name);
    ForgetRememberedParameters();
    TStatusBarStandIn statusBar;
    TProgressReceiver* previous = SetProgressReceiver(&statusBar);
    TFakeTimer timer;
    TPreviewThreadWorker worker(nullptr);
    TPreviewController controller("TAbortTestForm", test.slowValues,
                                  HandlerPreviewFilter(test.command, test.names, test.fixed), timer, worker);
    TLinearBitmap image = testing::RandomImage(640, 480, TPixelFormat::Bgr24, 7);
    const TLinearBitmap original = image;

    controller.Show(image);
    controller.OnTimer();
    statusBar.WaitForFirstReport();
    for (size_t i = 0; i < test.quickValues.size(); ++i) controller.SetParam(i, test.quickValues[i]);
    controller.OnTimer();  // the slider moved while the filter runs
    EXPECT_EQ(controller.AbortCount(), 1);
    statusBar.Release();
    worker.Wait();
    controller.OnWorkerDone();

    // The reports held at the start are all that got through: the next one ended the run.
    EXPECT_LE(statusBar.Largest(), 5);
    EXPECT_TRUE(testing::SamePixels(image, original));
    EXPECT_TRUE(controller.ErrorText().empty());

    ASSERT_TRUE(controller.RestartPending() || timer.active);
    controller.OnTimer();  // one computation with the latest values
    worker.Wait();
    controller.OnWorkerDone();
    TLinearBitmap expected;
    TParameterValues values(CommandRow(test.command).parameters);
    StoreHandlerNumbers(test.names, test.quickValues, test.fixed, values);
    RunHandlerOnCopy(test.command, values, original, expected);
    EXPECT_TRUE(testing::SamePixels(image, expected));
    SetProgressReceiver(previous);
  }
}

}  // namespace
}  // namespace pixtrel
