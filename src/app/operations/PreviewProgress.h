#pragma once
// The progress route of a preview computation. While it is installed, the image model's progress
// reports reach it instead of the main window: once the preview has been asked to abort, a report
// from any thread but the main one raises the silent abort, which ends the computation in the
// middle of its rows (the filters report as they go); other reports are passed on to the
// receiver installed before, the main window's status bar.
#include <atomic>
#include <cstdint>

#include "image/ProgressUpdate.h"

namespace pixtrel {

class TPreviewProgress final : public TProgressReceiver {
public:
  // Installs the route for as long as the object lives.
  explicit TPreviewProgress(const std::atomic<bool>& abortRequested);
  ~TPreviewProgress();
  TPreviewProgress(const TPreviewProgress&) = delete;
  TPreviewProgress& operator=(const TPreviewProgress&) = delete;

  void ProgressUpdate(int32_t progress) override;

private:
  const std::atomic<bool>& abortRequested_;
  TProgressReceiver* previous_;
};

}  // namespace pixtrel
