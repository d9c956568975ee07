#pragma once
// The preview worker of the program: one std::thread per job. When a job has ended it calls
// Done on the worker thread; the dialog passes that on to the main thread as a queued call.
#include <functional>
#include <thread>

#include "app/operations/preview/PreviewParts.h"

namespace pixtrel {

class TPreviewThreadWorker : public TPreviewWorker {
public:
  explicit TPreviewThreadWorker(std::function<void()> done) : done_(std::move(done)) {}
  ~TPreviewThreadWorker() override { Wait(); }

  void Start(std::function<void()> job) override;
  void Wait() override;

private:
  std::function<void()> done_;
  std::thread thread_;
};

}  // namespace pixtrel
