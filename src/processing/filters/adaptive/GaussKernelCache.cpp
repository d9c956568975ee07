/*
 * Builds one integer Gauss kernel for each of the 65536 deviation pairs, lazily, in a heap array
 * indexed by hd x 256 + vd. A lookup reads the entry's Built flag without the lock. Only when the
 * kernel is missing does it take the single mutex and build it. Entries never move and are never
 * rebuilt, so returned references stay valid as long as the cache lives.
 */
#include "processing/filters/adaptive/GaussKernelCache.h"

#include <cmath>

#include "base/Arithmetic.h"

namespace pixtrel {

TGaussKernelCache::TGaussKernelCache(int32_t windowSize, float strength)
    : windowSize_(windowSize), strength_(strength), entries_(std::make_unique<std::array<TEntry, 256 * 256>>()) {}

const TGaussKernel& TGaussKernelCache::Kernel(uint8_t horizontalDeviation, uint8_t verticalDeviation) {
  // Example: hd = 3, vd = 10 selects entry 778.
  TEntry& entry = (*entries_)[horizontalDeviation * 256 + verticalDeviation];
  // This acquire pairs with the release below, so the kernel's weights and sum are visible before
  // they are read.
  if (entry.Built.load(std::memory_order_acquire)) return entry.Kernel;
  std::lock_guard<std::mutex> guard(lock_);
  // Another block may have built it while this one waited for the lock.
  if (!entry.Built.load(std::memory_order_relaxed)) {
    Build(entry.Kernel, horizontalDeviation, verticalDeviation);
    entry.Built.store(true, std::memory_order_release);
  }
  return entry.Kernel;
}

int32_t TGaussKernelCache::BuiltCount() const {
  int32_t count = 0;
  for (const TEntry& entry : *entries_) count += entry.Built.load(std::memory_order_acquire) ? 1 : 0;
  return count;
}

void TGaussKernelCache::Build(TGaussKernel& kernel, int32_t horizontalDeviation, int32_t verticalDeviation) const {
  // Example: window 5 gives f = 2, so u and t run over -2 ... 2.
  const int32_t f = windowSize_ / 2;
  // The larger the local deviation, the narrower the kernel in that direction.
  const double horizontalWidth = double(strength_) / (horizontalDeviation + 1);
  const double verticalWidth = double(strength_) / (verticalDeviation + 1);
  kernel.Weights.resize(size_t(windowSize_) * size_t(windowSize_));
  kernel.Sum = 0;
  size_t i = 0;
  for (int32_t t = -f; t <= f; ++t) {
    const double vertical = t / verticalWidth;
    for (int32_t u = -f; u <= f; ++u, ++i) {
      const double horizontal = u / horizontalWidth;
      const auto weight =
          static_cast<uint16_t>(RoundHalfEven(std::exp(-horizontal * horizontal - vertical * vertical) * 1024));
      kernel.Weights[i] = weight;
      kernel.Sum += weight;
    }
  }
}

}  // namespace pixtrel
