// The loader's thread against its owner going away: built alone under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/openpreview/ImageLoader.h"

namespace pixtrel {
namespace {

TPreviewImage SlowImage(std::atomic<int>& started, std::atomic<int>& finished) {
  ++started;
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ++finished;
  TPreviewImage image;
  image.Bitmap.Allocate(4, 3, TPixelFormat::Bgr24);
  image.FullWidth = 4;
  image.FullHeight = 3;
  return image;
}

// Closing the dialog while a load runs: the destructor waits for the load and neither hangs nor
// races (ThreadSanitizer runs this too), whatever moment it hits: before the thread has picked
// the request up, during the load, at the hand-over. A result overtaken by a newer request is
// never delivered.
TEST(ImageLoader, DestroyedMidLoadWaitsForItAndNeverDeliversStale) {
  for (int run = 0; run < 100; ++run) {
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
    std::atomic<bool> secondRequested{false};
    std::atomic<int> staleDeliveries{0};
    {
      TImageLoader loader([&](const std::string&) { return SlowImage(started, finished); },
                          [&](std::shared_ptr<TPreviewResult> result) {
                            if (secondRequested && result->FileName == "a.test") ++staleDeliveries;
                          });
      loader.Request("a.test");
      if (run % 2 == 1) {
        while (started == 0) std::this_thread::yield();
      }
      loader.Request("b.test");
      secondRequested = true;
      if (run % 3 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(run % 5));
    }
    EXPECT_EQ(finished, started);  // no load outlives the loader
    EXPECT_EQ(staleDeliveries, 0);
  }
}

}  // namespace
}  // namespace pixtrel
