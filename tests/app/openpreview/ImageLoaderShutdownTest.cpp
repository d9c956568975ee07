// The loader's thread against its owner going away: built alone under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/openpreview/ImageLoader.h"

namespace pixtrel {
namespace {

TPreviewImage SlowImage(std::atomic<int>& started) {
  ++started;
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  TPreviewImage image;
  image.Bitmap.Allocate(4, 3, TPixelFormat::Bgr24);
  image.FullWidth = 4;
  image.FullHeight = 3;
  return image;
}

// Closing the dialog while a load runs: the destructor waits for it, delivers nothing after it
// has begun, and neither hangs nor races, whatever moment it hits (before the thread has picked
// the request up, during the load, at the hand-over).
TEST(ImageLoader, DestroyedMidLoadNeitherHangsNorDeliversLate) {
  for (int run = 0; run < 100; ++run) {
    std::atomic<int> started{0};
    std::atomic<int> delivered{0};
    std::atomic<bool> destroyed{false};
    std::atomic<int> lateDeliveries{0};
    {
      TImageLoader loader([&](const std::string&) { return SlowImage(started); },
                          [&](std::shared_ptr<TPreviewResult>) {
                            if (destroyed) ++lateDeliveries;
                            ++delivered;
                          });
      loader.Request("a.test");
      if (run % 2 == 1) {
        while (started == 0) std::this_thread::yield();
      }
      loader.Request("b.test");
      if (run % 3 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(run % 5));
    }
    destroyed = true;
    EXPECT_EQ(lateDeliveries, 0);
    EXPECT_LE(delivered, 1);
  }
}

}  // namespace
}  // namespace pixtrel
