#include "image/ProgressUpdate.h"

#include <atomic>

namespace pixtrel {

namespace {
std::atomic<TProgressReceiver*> installed_receiver{nullptr};

// The calling thread's own route, set by TThreadProgressScope; active with a null receiver
// means the thread's progress goes nowhere.
struct TThreadRoute {
  bool active = false;
  TProgressReceiver* receiver = nullptr;
};
thread_local TThreadRoute thread_route;
}  // namespace

TProgressReceiver* SetProgressReceiver(TProgressReceiver* receiver) noexcept {
  return installed_receiver.exchange(receiver, std::memory_order_acq_rel);
}

TProgressReceiver* CurrentProgressReceiver() noexcept {
  if (thread_route.active) return thread_route.receiver;
  return installed_receiver.load(std::memory_order_acquire);
}

void ProgressUpdate(int32_t progress) {
  if (TProgressReceiver* receiver = CurrentProgressReceiver()) receiver->ProgressUpdate(progress);
}

TThreadProgressScope::TThreadProgressScope(TProgressReceiver* receiver) noexcept
    : outerActive_(thread_route.active), outerReceiver_(thread_route.receiver) {
  thread_route = {true, receiver};
}

TThreadProgressScope::~TThreadProgressScope() { thread_route = {outerActive_, outerReceiver_}; }

}  // namespace pixtrel
