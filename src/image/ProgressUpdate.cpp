#include "image/ProgressUpdate.h"

#include <atomic>

namespace pixtrel {

namespace {
std::atomic<TProgressReceiver*> installed_receiver{nullptr};
}

TProgressReceiver* SetProgressReceiver(TProgressReceiver* receiver) noexcept {
  return installed_receiver.exchange(receiver, std::memory_order_acq_rel);
}

TProgressReceiver* CurrentProgressReceiver() noexcept { return installed_receiver.load(std::memory_order_acquire); }

void ProgressUpdate(int32_t progress) {
  if (TProgressReceiver* receiver = CurrentProgressReceiver()) receiver->ProgressUpdate(progress);
}

}  // namespace pixtrel
