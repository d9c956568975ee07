#include "app/operations/preview/PreviewThreadWorker.h"

#include "base/FloatingPoint.h"

namespace pixtrel {

void TPreviewThreadWorker::Start(std::function<void()> job) {
  Wait();  // one job at a time
  thread_ = std::thread([this, job = std::move(job)] {
    ClearFloatingPointFlags();
    job();  // the controller's job catches everything itself
    if (done_) done_();
  });
}

void TPreviewThreadWorker::Wait() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace pixtrel
