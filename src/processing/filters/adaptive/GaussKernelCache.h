#pragma once
// The kernels of the adaptive Gauss filter, one per pair of quantised deviations (horizontal,
// vertical), built the first time a pixel needs them and shared by every block of a run.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace pixtrel {

// Integer weights of one window, row by row, and their sum.
struct TGaussKernel {
  std::vector<uint16_t> Weights;
  uint32_t Sum = 0;
};

class TGaussKernelCache {
public:
  // Kernels of WindowSize x WindowSize (odd) for the given strength (> 0).
  TGaussKernelCache(int32_t windowSize, float strength);

  // The kernel for the deviations (0 ... 255): weight(u, t) = round(exp(-(u / (Strength /
  // (hd + 1)))^2 - (t / (Strength / (vd + 1)))^2) x 1024). Safe from any number of threads: a
  // built entry is read without the lock; a missing one is built once under the lock.
  const TGaussKernel& Kernel(uint8_t horizontalDeviation, uint8_t verticalDeviation);

  // Number of kernels built so far (for tests).
  int32_t BuiltCount() const;

private:
  struct TEntry {
    TGaussKernel Kernel;
    // Set (release) only after the weights and their sum are stored; a reader that sees it set
    // (acquire) sees the whole kernel.
    std::atomic<bool> Built{false};
  };

  void Build(TGaussKernel& kernel, int32_t horizontalDeviation, int32_t verticalDeviation) const;

  int32_t windowSize_;
  float strength_;
  std::unique_ptr<std::array<TEntry, 256 * 256>> entries_;
  std::mutex lock_;
};

}  // namespace pixtrel
