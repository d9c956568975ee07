#include "app/operations/preview/PreviewProgress.h"

#include "base/Exceptions.h"
#include "base/MainThread.h"

namespace pixtrel {

TPreviewProgress::TPreviewProgress(const std::atomic<bool>& abortRequested)
    : abortRequested_(abortRequested), previous_(CurrentProgressReceiver()), route_(this) {}

TPreviewProgress::~TPreviewProgress() = default;

void TPreviewProgress::ProgressUpdate(int32_t progress) {
  // The main thread only waits for previews; raising there would end whatever it is doing.
  if (abortRequested_.load(std::memory_order_relaxed) && !IsMainThread()) throw EAbort();
  if (previous_ != nullptr) previous_->ProgressUpdate(progress);
}

}  // namespace pixtrel
