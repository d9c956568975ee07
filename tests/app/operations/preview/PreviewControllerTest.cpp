#include "app/operations/preview/PreviewController.h"

#include <gtest/gtest.h>

#include <mutex>

#include "app/operations/catalogue/RememberedParameters.h"
#include "app/operations/preview/PreviewThreadWorker.h"
#include "base/Exceptions.h"
#include "support/ErrorMessage.h"

namespace pixtrel {
namespace {

// A timer the test fires by hand.
struct TFakeTimer : TPreviewTimer {
  bool active = false;
  int32_t interval = -1;
  void Start(int32_t milliseconds) override {
    active = true;
    interval = milliseconds;
  }
  void Stop() override { active = false; }
  bool Active() const override { return active; }
};

// A worker that holds its job until the test runs it.
struct TManualWorker : TPreviewWorker {
  std::function<void()> job;
  void Start(std::function<void()> newJob) override { job = std::move(newJob); }
  void Wait() override { RunJob(); }
  void RunJob() {
    if (job) std::exchange(job, nullptr)();
  }
};

// Adds the first parameter to every byte. Checks the abort flag as a slow filter would between
// rows, and counts the runs that ended and those that were aborted.
struct TAddFilter {
  int runs = 0, aborts = 0;
  std::vector<double> lastParams;
  bool fail = false;
  void operator()(const TLinearBitmap& original, TLinearBitmap& dest, const std::vector<double>& params,
                  const std::atomic<bool>& abort) {
    dest = original;
    for (int32_t y = 0; y < dest.Height(); ++y) {
      if (abort) {
        ++aborts;
        throw EAbort();
      }
      for (int32_t x = 0; x < dest.Width(); ++x) dest.Row(y)[x] = uint8_t(dest.Row(y)[x] + params[0]);
    }
    if (fail) throw Exception("Filter failed");
    ++runs;
    lastParams = params;
  }
};

class PreviewControllerTest : public ::testing::Test {
protected:
  PreviewControllerTest() : image_(4, 3, TPixelFormat::Indexed8) {
    for (int32_t i = 0; i < image_.Size(); ++i) image_.Pixels()[i] = uint8_t(i);
    original_ = image_;
    ForgetRememberedParameters();
  }
  TPreviewController MakeController() {
    return TPreviewController(
        "TAddForm", {0, 5}, [this](auto&... a) { filter_(a...); }, timer_, worker_);
  }
  bool ShowsAdded(int32_t amount) const {
    for (int32_t i = 0; i < image_.Size(); ++i)
      if (image_.Pixels()[i] != uint8_t(original_.Pixels()[i] + amount)) return false;
    return true;
  }
  void FireTimer(TPreviewController& controller) {
    ASSERT_TRUE(timer_.active);
    controller.OnTimer();
  }
  void FinishJob(TPreviewController& controller) {
    worker_.RunJob();
    controller.OnWorkerDone();
    EXPECT_TRUE(image_.HasImage());
  }

  TLinearBitmap image_, original_;
  TFakeTimer timer_;
  TManualWorker worker_;
  TAddFilter filter_;
};

TEST_F(PreviewControllerTest, ChangesDuringARunAbortItOnceAndRestartWithTheLastValue) {
  TPreviewController controller = MakeController();
  controller.Show(image_);
  EXPECT_EQ(timer_.interval, TPreviewController::kFirstDelay);
  FireTimer(controller);
  FinishJob(controller);
  EXPECT_EQ(filter_.runs, 1);

  controller.SetParam(0, 1);
  EXPECT_EQ(timer_.interval, TPreviewController::kChangeDelay);
  FireTimer(controller);
  ASSERT_TRUE(controller.Running());
  for (double value : {2, 3, 4}) {
    controller.SetParam(0, value);
    FireTimer(controller);
    EXPECT_TRUE(ShowsAdded(0));  // the previous preview stays on screen meanwhile
  }
  EXPECT_EQ(controller.AbortCount(), 1);
  FinishJob(controller);  // the aborted run
  EXPECT_EQ(filter_.aborts, 1);
  EXPECT_TRUE(ShowsAdded(0));
  EXPECT_TRUE(controller.RestartPending());
  FireTimer(controller);  // the restart, with the last value
  FinishJob(controller);
  EXPECT_EQ(filter_.runs, 2);
  EXPECT_EQ(filter_.lastParams, (std::vector<double>{4, 5}));
  EXPECT_TRUE(ShowsAdded(4));
  EXPECT_FALSE(timer_.active);
}

TEST_F(PreviewControllerTest, CancelAfterPreviewsRestoresTheOriginalBytes) {
  TPreviewController controller = MakeController();
  controller.Show(image_);
  for (int value = 1; value <= 5; ++value) {
    controller.SetParam(0, value);
    FireTimer(controller);
    FinishJob(controller);
    EXPECT_TRUE(ShowsAdded(value));
  }
  controller.SetParam(0, 9);
  FireTimer(controller);  // still running when cancelled
  controller.Cancel();
  EXPECT_TRUE(ShowsAdded(0));
  EXPECT_FALSE(RememberedParameter("TAddForm", 0));  // Cancel stores nothing
}

TEST_F(PreviewControllerTest, OkRemembersTheParametersForTheNextOpening) {
  {
    TPreviewController controller = MakeController();
    controller.Show(image_);
    controller.SetParam(0, 7);
    controller.Accept();  // a change still pending: computed now
    EXPECT_TRUE(ShowsAdded(7));
  }
  TPreviewController reopened = MakeController();
  TLinearBitmap other(original_);
  reopened.Show(other);
  EXPECT_EQ(reopened.Params(), (std::vector<double>{7, 5}));
  reopened.Reset();
  EXPECT_EQ(reopened.Params(), (std::vector<double>{0, 5}));
}

TEST_F(PreviewControllerTest, AFailedPreviewKeepsThePreviousOneAndOkShowsTheError) {
  TPreviewController controller = MakeController();
  controller.Show(image_);
  controller.SetParam(0, 2);
  FireTimer(controller);
  FinishJob(controller);
  filter_.fail = true;
  controller.SetParam(0, 3);
  FireTimer(controller);
  FinishJob(controller);
  EXPECT_EQ(controller.ErrorText(), "Filter failed");
  EXPECT_TRUE(ShowsAdded(2));
  EXPECT_EQ(testing::MessageOf([&] { controller.Accept(); }), "Filter failed");
  EXPECT_TRUE(ShowsAdded(2));
  EXPECT_FALSE(RememberedParameter("TAddForm", 0));
  filter_.fail = false;
  controller.Accept();  // the user tries again
  EXPECT_TRUE(ShowsAdded(3));
}

TEST_F(PreviewControllerTest, RunsOnARealThreadAndCancelWaitsForIt) {
  std::mutex lock;
  int done = 0;
  TPreviewThreadWorker worker([&] {
    std::lock_guard guard(lock);
    ++done;
  });
  TPreviewController controller(
      "TAddForm", {3}, [this](auto&... a) { filter_(a...); }, timer_, worker);
  controller.Show(image_);
  controller.OnTimer();
  worker.Wait();
  {
    std::lock_guard guard(lock);
    EXPECT_EQ(done, 1);
  }
  controller.OnWorkerDone();
  EXPECT_TRUE(ShowsAdded(3));
  controller.SetParam(0, 6);
  controller.OnTimer();
  controller.Cancel();
  EXPECT_TRUE(ShowsAdded(0));
  controller.OnWorkerDone();  // the worker's queued completion arrives after Cancel
  EXPECT_TRUE(ShowsAdded(0));
}

// The handler dialogs' OK: Accept computes what is still pending, then Cancel puts the original
// back for the command to run on. The original goes back as the very buffer the image had.
TEST_F(PreviewControllerTest, OkThenCancelGivesBackTheOriginalBuffer) {
  for (const bool previewed : {false, true}) {
    SCOPED_TRACE(previewed);
    const uint8_t* pixels = image_.Pixels();
    TPreviewController controller = MakeController();
    controller.Show(image_);
    controller.SetParam(0, 3);
    if (previewed) {
      FireTimer(controller);
      FinishJob(controller);
    }
    controller.Accept();
    EXPECT_TRUE(ShowsAdded(3));
    controller.Cancel();
    EXPECT_TRUE(ShowsAdded(0));
    EXPECT_EQ(image_.Pixels(), pixels);
  }
}

// Until the first preview is installed the previews read the document's own pixels: a picture
// shown meanwhile first stops that preview, and the original survives it.
TEST_F(PreviewControllerTest, APictureShownDuringTheFirstPreviewKeepsTheOriginal) {
  TPreviewController controller = MakeController();
  controller.Show(image_);
  controller.SetParam(0, 2);
  FireTimer(controller);
  TLinearBitmap picture(4, 3, TPixelFormat::Indexed8);
  picture.Fill(200);
  controller.ShowPicture(picture);
  EXPECT_EQ(filter_.aborts, 1);
  controller.OnWorkerDone();  // the stopped preview's completion installs nothing
  EXPECT_EQ(image_.Pixels()[0], 200);
  controller.ReleaseOriginal();
  FireTimer(controller);
  FinishJob(controller);
  EXPECT_TRUE(ShowsAdded(2));
  controller.ShowOriginal();
  EXPECT_TRUE(ShowsAdded(0));
  controller.Cancel();
  EXPECT_TRUE(ShowsAdded(0));
}

}  // namespace
}  // namespace pixtrel
