#pragma once
// The state machine behind every preview dialog: parameters with defaults, a debounce timer, a
// worker that computes the preview away from the main thread, abort and restart when the
// parameters change meanwhile, and the take-over of results into the document's image. The
// dialog only forwards its widgets' events; tests drive it with a fake timer and worker.
//
// The document's image (Target) always holds a whole picture: the worker writes into a scratch
// bitmap, and only a preview that ended normally replaces Target's pixels.
//
// The original is not copied when the dialog opens: until the first preview is installed it is
// Target's own pixels, which previews only read; installing that preview moves them into the
// controller, and Cancel moves them back. Opening, Cancel and OK (which puts the original back
// before the command runs) thus cost no copy of the image.
#include <atomic>
#include <string>
#include <vector>

#include "app/operations/preview/PreviewParts.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

class TPreviewController {
public:
  static constexpr int32_t kFirstDelay = 1;     // ms from opening to the first preview
  static constexpr int32_t kChangeDelay = 200;  // ms from the last change to the next preview

  // ClassName keys the remembered parameters. Defaults gives the parameter count.
  TPreviewController(std::string className, std::vector<double> defaults, TPreviewFilter filter, TPreviewTimer& timer,
                     TPreviewWorker& worker, bool abortable = true);

  // Takes the image to work on (its pixels are the original), restores remembered parameters
  // and schedules the first preview.
  void Show(TLinearBitmap& target);

  double Param(size_t index) const { return params_.at(index); }
  const std::vector<double>& Params() const { return params_; }
  // A changed value schedules a new preview (kChangeDelay after the last change).
  void SetParam(size_t index, double value);
  // Every parameter back to its default.
  void Reset();

  // Main thread, when the timer fires: starts a preview, or, while one runs, asks it to abort
  // (when abortable) and to be run again once it ends.
  void OnTimer();
  // Main thread, when the worker's job has ended: installs the result or keeps the previous
  // preview after an abort or an error.
  void OnWorkerDone();

  // OK: waits for a running preview; when the shown preview is not that of the current values
  // (a change pending, or the last preview failed) computes them now. Raises the filter's error
  // (the dialog then stays open). On success the parameters are remembered.
  void Accept();
  // Cancel: aborts and waits for a running preview, then puts the original pixels back.
  void Cancel();

  // While the "Original" button is held the original is shown and no preview is installed;
  // releasing it computes the preview again at once.
  void ShowOriginal();
  void ReleaseOriginal();
  // Shows Picture in Target as ShowOriginal shows the original (a dialog's view of one of its
  // intermediate results); ReleaseOriginal ends it.
  void ShowPicture(const TLinearBitmap& picture);

  bool Running() const { return running_; }
  bool RestartPending() const { return restartPending_; }
  // The message of the last failed preview ("" when it ended normally); shown by the dialog.
  const std::string& ErrorText() const { return errorText_; }
  int32_t AbortCount() const { return abortCount_; }

private:
  enum class TOutcome { Done, Aborted, Failed };

  void StartPreview();
  void RunJob();  // on the worker
  // The original pixels: Target's own until a preview replaces them.
  const TLinearBitmap& Original() const { return originalInTarget_ ? *target_ : original_; }
  // Puts Preview into Target, first moving the original out of it when it is still there.
  void Install(TLinearBitmap& preview);
  // Target is about to show something other than a preview: the original leaves it (as a copy),
  // after a running preview that reads it has been stopped.
  void TakeOriginalOutOfTarget();

  std::string className_;
  std::vector<double> defaults_, params_, snapshot_;
  TPreviewFilter filter_;
  TPreviewTimer& timer_;
  TPreviewWorker& worker_;
  bool abortable_;

  TLinearBitmap* target_ = nullptr;
  TLinearBitmap original_;  // empty while the original is in Target
  bool originalInTarget_ = false;
  const TLinearBitmap* jobOriginal_ = nullptr;  // what the running preview reads
  TLinearBitmap scratch_;
  std::atomic<bool> abortRequested_{false};
  bool running_ = false;
  bool restartPending_ = false;
  bool previewCurrent_ = false;  // Target shows the preview of the current values
  bool showingOriginal_ = false;
  TOutcome outcome_ = TOutcome::Done;
  std::string jobError_;
  std::string errorText_;
  int32_t abortCount_ = 0;
};

}  // namespace pixtrel
