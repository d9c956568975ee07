/*
 * Runs rows in blocks through TMultiCoreProcess and hands each row to the subclass's FilterRow.
 */
#include "processing/filters/adaptive/AdaptiveRowProcess.h"

#include "base/Exceptions.h"
#include "image/ProgressUpdate.h"

namespace pixtrel {

void TAdaptiveRowProcess::RunRows(int32_t first, int32_t last, int32_t threads) {
  Run(first, last, 2, threads);
  // Checked again after Run, so an abort set after the last row was checked still ends in EAbort.
  if (abort_ != nullptr && abort_->load()) throw EAbort();
}

void TAdaptiveRowProcess::ProcessBlock(TMultiCoreProcessThread* thread, void* data) {
  const auto* block = static_cast<const TThreadBlock*>(data);
  for (int32_t y = block->First; y <= block->Last; ++y) {
    if (Aborted()) return;
    if (abort_ != nullptr && abort_->load(std::memory_order_relaxed)) throw EAbort();
    // Only the block with no thread object reports progress, scaled from y to 0 ... 99 over its
    // block.
    if (thread == nullptr) ProgressUpdate(static_cast<int32_t>(int64_t(y) * 99 / block->Last));
    FilterRow(y);
  }
}

}  // namespace pixtrel
