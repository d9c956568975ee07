#pragma once
// The progress route of a preview computation. While it is installed, the progress reports of the
// preview's thread (and of the row counters it creates, whichever pool thread completes a
// percent) reach it instead of the main window; other threads keep their own route, so work the
// main thread runs meanwhile never reports to a preview that may already have ended: once the preview has been asked to
// abort, a report from any thread but the main one raises the silent abort, which ends the computation in the middle of
// its rows (the filters report as they go); other reports are passed on to the receiver installed before, the main
// window's status bar.
#include <atomic>
#include <cstdint>

#include "image/ProgressUpdate.h"

namespace pixtrel {

class TPreviewProgress final : public TProgressReceiver {
public:
  // Installs the route on the calling thread for as long as the object lives.
  explicit TPreviewProgress(const std::atomic<bool>& abortRequested);
  ~TPreviewProgress();
  TPreviewProgress(const TPreviewProgress&) = delete;
  TPreviewProgress& operator=(const TPreviewProgress&) = delete;

  void ProgressUpdate(int32_t progress) override;

private:
  const std::atomic<bool>& abortRequested_;
  TProgressReceiver* previous_;
  TThreadProgressScope route_;
};

}  // namespace pixtrel
