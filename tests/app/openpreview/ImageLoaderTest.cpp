// The open dialog's background loader with loaders registered in the real registry: slow ones
// (a browse through many files) and throwing ones.
#include "app/openpreview/ImageLoader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "app/openpreview/PreviewFileLoad.h"
#include "base/Exceptions.h"
#include "image/LoaderRegistry.h"
#include "image/ProgressUpdate.h"

namespace pixtrel {
namespace {

using namespace std::chrono_literals;

// "n.slowpreview" loads after a pause as an n x 1 image and reports progress on the way.
class TSlowLoader : public TBitmapLoader {
public:
  bool CanLoad(const std::string& ext) const override { return ext == "SLOWPREVIEW"; }
  TLoadFindings LoadFromFile(const std::string& fileName, const std::string&, TLinearBitmap& bitmap,
                             const TLoadOptions&) override {
    ProgressUpdate(50);
    std::this_thread::sleep_for(30ms);
    const size_t slash = fileName.find_last_of('/');
    bitmap.Allocate(std::stoi(fileName.substr(slash + 1)), 1, TPixelFormat::Bgr24);
    return {};
  }
};

// "pixtrel.throwpreview" raises the program's error, "std.throwpreview" a library error and
// "other.throwpreview" something that is no exception class at all.
class TThrowingLoader : public TBitmapLoader {
public:
  bool CanLoad(const std::string& ext) const override { return ext == "THROWPREVIEW"; }
  TLoadFindings LoadFromFile(const std::string& fileName, const std::string&, TLinearBitmap&,
                             const TLoadOptions&) override {
    if (fileName.starts_with("pixtrel")) throw EUnsupportedFileFormat("Unsupported file format");
    if (fileName.starts_with("std")) throw std::runtime_error("library failure");
    throw 42;
  }
};

void RegisterTestLoaders() {
  static TSlowLoader slow;
  static TThrowingLoader throwing;
  static const bool registered = [] {
    BitmapLoaders();
    RegisterLoader(slow);
    RegisterLoader(throwing);
    return true;
  }();
  (void)registered;
}

class TCountingReceiver : public TProgressReceiver {
public:
  std::atomic<int> calls{0};
  void ProgressUpdate(int32_t) override { ++calls; }
};

// Collects what the loader delivers, as the dialog's queued calls would.
class TDeliveries {
public:
  TPreviewDelivery Receiver() {
    return [this](std::shared_ptr<TPreviewResult> result) {
      std::lock_guard<std::mutex> guard(lock_);
      results_.push_back(std::move(result));
      arrived_.notify_all();
    };
  }
  // Waits until Count results have arrived (or a generous time has passed) and returns them.
  std::vector<std::shared_ptr<TPreviewResult>> WaitFor(size_t count) {
    std::unique_lock<std::mutex> guard(lock_);
    arrived_.wait_for(guard, 10s, [&] { return results_.size() >= count; });
    return results_;
  }

private:
  std::mutex lock_;
  std::condition_variable arrived_;
  std::vector<std::shared_ptr<TPreviewResult>> results_;
};

TPreviewImage LoadUnlimited(const std::string& fileName) { return LoadPreviewImage(fileName, {}); }

TEST(ImageLoader, TenRapidRequestsDeliverOnlyTheLast) {
  RegisterTestLoaders();
  TCountingReceiver shellProgress;
  TProgressReceiver* before = SetProgressReceiver(&shellProgress);
  TDeliveries deliveries;
  {
    TImageLoader loader(LoadUnlimited, deliveries.Receiver());
    uint64_t last = 0;
    for (int i = 1; i <= 10; ++i) last = loader.Request(std::to_string(i) + ".slowpreview");
    auto results = deliveries.WaitFor(1);
    ASSERT_EQ(results.size(), 1u);
    // Loads that were under way when the last request came finish late: give them the time.
    std::this_thread::sleep_for(150ms);
    results = deliveries.WaitFor(1);
    ASSERT_EQ(results.size(), 1u);
    const TPreviewResult& result = *results[0];
    EXPECT_EQ(result.FileName, "10.slowpreview");
    EXPECT_EQ(result.RequestNumber, last);
    EXPECT_TRUE(loader.IsCurrent(result));
    EXPECT_EQ(result.Bitmap.Width(), 10);
    EXPECT_EQ(result.FullWidth, 10);
    EXPECT_TRUE(result.ErrorText.empty());
    // A cancelled request leaves the result stale for the receiver's second check.
    loader.CancelRequest();
    EXPECT_FALSE(loader.IsCurrent(result));
  }
  SetProgressReceiver(before);
  // The slow loader reported progress on the preview thread; none of it reached the shell.
  EXPECT_EQ(shellProgress.calls, 0);
}

TEST(ImageLoader, EveryFailureIsDeliveredWithItsTextAndTheThreadKeepsServing) {
  RegisterTestLoaders();
  struct TCase {
    const char* file;
    const char* errorText;
  };
  const TCase cases[] = {
      {"pixtrel.throwpreview", "Unsupported file format"},
      {"std.throwpreview", "library failure"},
      {"other.throwpreview", "Preview not available"},
      {"no-loader.unknownext", "Unsupported file format: UNKNOWNEXT"},
      {"/nonexistent/folder/x.bmp", nullptr},  // the stream's own message
  };
  TDeliveries deliveries;
  TImageLoader loader(LoadUnlimited, deliveries.Receiver());
  size_t expected = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.file);
    loader.Request(c.file);
    auto results = deliveries.WaitFor(++expected);
    ASSERT_EQ(results.size(), expected);
    const TPreviewResult& result = *results.back();
    EXPECT_FALSE(result.Bitmap.HasImage());
    if (c.errorText != nullptr) {
      EXPECT_EQ(result.ErrorText, c.errorText);
    } else {
      EXPECT_FALSE(result.ErrorText.empty());
    }
  }
  loader.Request("3.slowpreview");
  auto results = deliveries.WaitFor(++expected);
  ASSERT_EQ(results.size(), expected);
  EXPECT_EQ(results.back()->Bitmap.Width(), 3);
}

// A load function that returns no image is a failure, not an empty preview.
TEST(ImageLoader, ALoadWithoutImageIsAnError) {
  TDeliveries deliveries;
  TImageLoader loader([](const std::string&) { return TPreviewImage(); }, deliveries.Receiver());
  loader.Request("empty");
  auto results = deliveries.WaitFor(1);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]->ErrorText, "Error in bitmap data");
}

}  // namespace
}  // namespace pixtrel
