#pragma once
// The pieces a preview controller is built from, injectable so that tests can drive the state
// machine step by step: a one-shot timer, a worker that runs one job at a time, and the filter.
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace pixtrel {

class TLinearBitmap;

// A one-shot timer; when it fires, its owner calls TPreviewController::OnTimer on the main thread.
class TPreviewTimer {
public:
  virtual ~TPreviewTimer() = default;
  virtual void Start(int32_t milliseconds) = 0;  // restarts a running timer
  virtual void Stop() = 0;
  virtual bool Active() const = 0;
};

// Runs one job away from the main thread; when the job has ended, its owner calls
// TPreviewController::OnWorkerDone on the main thread.
class TPreviewWorker {
public:
  virtual ~TPreviewWorker() = default;
  virtual void Start(std::function<void()> job) = 0;
  // Blocks until the running job has ended (the owner keeps processing non-input events).
  virtual void Wait() = 0;
};

// The computation of a preview: from Original into Dest with the given parameter values. An
// abortable filter polls Abort (usually through its progress reports) and raises EAbort.
using TPreviewFilter = std::function<void(const TLinearBitmap& original, TLinearBitmap& dest,
                                          const std::vector<double>& params, const std::atomic<bool>& abort)>;

}  // namespace pixtrel
