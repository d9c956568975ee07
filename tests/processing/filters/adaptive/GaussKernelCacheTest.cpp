// The kernel cache is shared by every block of a run; this test is also run under
// ThreadSanitizer.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "processing/filters/adaptive/GaussKernelCache.h"

namespace pixtrel {
namespace {

TEST(GaussKernelCache, KernelFollowsTheDeviations) {
  TGaussKernelCache cache(5, 10.0f);
  const TGaussKernel& flat = cache.Kernel(0, 0);
  ASSERT_EQ(flat.Weights.size(), 25u);
  EXPECT_EQ(flat.Weights[12], 1024);  // the centre
  // Deviation 0 in both directions: widths 10, weight(2, 2) = exp(-0.08) x 1024.
  EXPECT_EQ(flat.Weights[0], static_cast<uint16_t>(std::nearbyint(std::exp(-0.08) * 1024)));
  uint32_t sum = 0;
  for (uint16_t w : flat.Weights) sum += w;
  EXPECT_EQ(flat.Sum, sum);
  // A large horizontal deviation narrows the kernel along the row only.
  const TGaussKernel& narrow = cache.Kernel(40, 0);
  EXPECT_EQ(narrow.Weights[11], static_cast<uint16_t>(std::nearbyint(std::exp(-std::pow(41 / 10.0, 2)) * 1024)));
  EXPECT_EQ(narrow.Weights[7], flat.Weights[7]);
  EXPECT_EQ(cache.BuiltCount(), 2);
}

TEST(GaussKernelCache, ThreadsAskingAtOnceGetWholeKernelsBuiltOnce) {
  TGaussKernelCache shared(7, 25.0f);
  constexpr int32_t kThreads = 4;
  std::vector<std::thread> threads;
  std::vector<uint64_t> totals(kThreads, 0);
  for (int32_t i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      for (int32_t h = 0; h < 64; ++h)
        for (int32_t v = 0; v < 16; ++v) {
          const TGaussKernel& kernel = shared.Kernel(uint8_t(h * 3), uint8_t(v * 7));
          uint32_t sum = 0;
          for (uint16_t w : kernel.Weights) sum += w;
          totals[i] += sum == kernel.Sum && kernel.Weights.size() == 49 ? kernel.Sum : 0;
        }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(shared.BuiltCount(), 64 * 16);
  TGaussKernelCache fresh(7, 25.0f);
  uint64_t expected = 0;
  for (int32_t h = 0; h < 64; ++h)
    for (int32_t v = 0; v < 16; ++v) expected += fresh.Kernel(uint8_t(h * 3), uint8_t(v * 7)).Sum;
  for (uint64_t total : totals) EXPECT_EQ(total, expected);
}

}  // namespace
}  // namespace pixtrel
