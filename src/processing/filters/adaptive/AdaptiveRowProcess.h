#pragma once
// The row loop both adaptive kernels share: blocks of rows, each checking before every row
// whether the run is failing and whether the preview asked to abort, and the calling thread's
// block reporting progress.
#include <atomic>
#include <cstdint>

#include "base/multicore/MultiCoreProcessing.h"

namespace pixtrel {

class TAdaptiveRowProcess : public TMultiCoreProcess {
public:
  explicit TAdaptiveRowProcess(const std::atomic<bool>* abort) : abort_(abort) {}

protected:
  // Runs rows First ... Last; ends with EAbort when Abort was set meanwhile.
  void RunRows(int32_t first, int32_t last, int32_t threads);
  virtual void FilterRow(int32_t y) = 0;

private:
  void ProcessBlock(TMultiCoreProcessThread* thread, void* data) final;

  const std::atomic<bool>* abort_;
};

}  // namespace pixtrel
