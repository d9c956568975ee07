/*
 * The dialog drives these methods in a fixed cycle: Show or SetParam starts the timer, OnTimer
 * starts a worker job on a snapshot of the parameters, and OnWorkerDone installs its result into
 * Target. Accept and Cancel end the cycle by waiting for the worker. running_, restartPending_ and
 * abortRequested_ keep at most one job running, with at most one restart queued behind it.
 */
#include "app/operations/preview/PreviewController.h"

#include <typeinfo>

#include "app/operations/catalogue/RememberedParameters.h"
#include "app/operations/preview/PreviewProgress.h"
#include "base/Exceptions.h"
#include "image/ProgressUpdate.h"

namespace pixtrel {

TPreviewController::TPreviewController(std::string className, std::vector<double> defaults, TPreviewFilter filter,
                                       TPreviewTimer& timer, TPreviewWorker& worker, bool abortable)
    : className_(std::move(className)),
      defaults_(std::move(defaults)),
      params_(defaults_),
      filter_(std::move(filter)),
      timer_(timer),
      worker_(worker),
      abortable_(abortable) {}

void TPreviewController::Show(TLinearBitmap& target) {
  target_ = &target;
  // A descendant's pixels may be mapped in row by row, which is no place for a worker to read
  // while the window paints: it gets a plain copy, as before.
  originalInTarget_ = typeid(target) == typeid(TLinearBitmap);
  // When the original stays in Target, original_ must be empty until the first Install moves the
  // pixels into it.
  if (originalInTarget_)
    original_.Release();
  else
    original_ = target;
  for (size_t i = 0; i < params_.size(); ++i)
    if (auto value = RememberedParameter(className_, i)) params_[i] = *value;
  previewCurrent_ = false;
  timer_.Start(kFirstDelay);
}

void TPreviewController::SetParam(size_t index, double value) {
  // An unchanged value neither restarts the timer nor marks the preview stale.
  if (params_.at(index) == value) return;
  params_[index] = value;
  previewCurrent_ = false;
  timer_.Start(kChangeDelay);
}

void TPreviewController::Reset() {
  // Goes through SetParam, so only values that differ from their default schedule a preview.
  for (size_t i = 0; i < defaults_.size(); ++i) SetParam(i, defaults_[i]);
}

void TPreviewController::OnTimer() {
  timer_.Stop();
  if (running_) {
    restartPending_ = true;
    // exchange returns true once an abort has been asked for, so abortCount_ grows at most once
    // per running job.
    if (abortable_ && !abortRequested_.exchange(true)) ++abortCount_;
    return;
  }
  StartPreview();
}

void TPreviewController::StartPreview() {
  // The worker reads this snapshot while the main thread may go on changing params_; OnWorkerDone
  // compares the two.
  snapshot_ = params_;
  // Recorded so that TakeOriginalOutOfTarget can tell whether the running job reads Target's own
  // pixels.
  jobOriginal_ = &Original();
  abortRequested_ = false;
  restartPending_ = false;
  running_ = true;
  worker_.Start([this] { RunJob(); });
}

void TPreviewController::RunJob() {
  try {
    scratch_.Release();
    const TPreviewProgress progress(abortRequested_);  // a requested abort ends the filter at its next report
    filter_(*jobOriginal_, scratch_, snapshot_, abortRequested_);
    outcome_ = TOutcome::Done;
  } catch (const EAbort&) {
    outcome_ = TOutcome::Aborted;
  } catch (const std::exception& e) {
    outcome_ = TOutcome::Failed;
    jobError_ = e.what();
  } catch (...) {
    outcome_ = TOutcome::Failed;
    jobError_ = "Unknown error";
  }
}

void TPreviewController::OnWorkerDone() {
  if (!running_) return;  // a completion that Accept or Cancel has already waited for
  running_ = false;
  switch (outcome_) {
    case TOutcome::Done:
      // While the original or a picture is shown, a finished preview is dropped, not installed.
      if (scratch_.HasImage() && !showingOriginal_) {
        Install(scratch_);
        // False when the values changed during the run; Accept then computes them again.
        previewCurrent_ = snapshot_ == params_;
        errorText_.clear();
      }
      break;
    case TOutcome::Aborted:
      scratch_.Release();  // half written: never shown
      break;
    case TOutcome::Failed:
      scratch_.Release();
      errorText_ = jobError_;
      break;
  }
  ProgressUpdate(100);  // the status bar's percentage ends with the preview
  // A delay of 0 makes the next OnTimer start the queued preview at once.
  if (restartPending_) timer_.Start(0);
}

void TPreviewController::Install(TLinearBitmap& preview) {
  if (originalInTarget_) {
    // The first install moves the original out of Target without copying it.
    original_.MoveFrom(*target_);
    originalInTarget_ = false;
  }
  target_->MoveFrom(preview);
}

void TPreviewController::TakeOriginalOutOfTarget() {
  if (!originalInTarget_) return;
  if (running_ && jobOriginal_ == target_) {
    if (abortable_) abortRequested_ = true;
    // A running job that reads original_ instead does not block here.
    worker_.Wait();  // its completion still arrives, and installs nothing while a picture is shown
  }
  // A copy, because Target is about to be overwritten.
  original_ = *target_;
  originalInTarget_ = false;
}

void TPreviewController::ShowOriginal() {
  showingOriginal_ = true;
  previewCurrent_ = false;
  // When the original is still in Target, nothing needs to be put back.
  if (!originalInTarget_) *target_ = original_;
}

void TPreviewController::ShowPicture(const TLinearBitmap& picture) {
  TakeOriginalOutOfTarget();
  showingOriginal_ = true;
  previewCurrent_ = false;
  *target_ = picture;
}

void TPreviewController::ReleaseOriginal() {
  showingOriginal_ = false;
  timer_.Start(0);
}

void TPreviewController::Accept() {
  showingOriginal_ = false;
  if (running_) {
    worker_.Wait();
    // Called directly; the queued completion that arrives later finds running_ false and returns.
    OnWorkerDone();
  }
  timer_.Stop();
  restartPending_ = false;
  if (!previewCurrent_ || !errorText_.empty()) {
    TLinearBitmap result;
    abortRequested_ = false;
    // Runs on the main thread, where the progress route never raises EAbort; a thrown error skips
    // RememberParameters below.
    filter_(Original(), result, params_, abortRequested_);
    Install(result);
    previewCurrent_ = true;
    errorText_.clear();
  }
  RememberParameters(className_, params_, "");
}

void TPreviewController::Cancel() {
  timer_.Stop();
  restartPending_ = false;
  if (running_) {
    if (abortable_) abortRequested_ = true;
    worker_.Wait();
    // Cleared here, so the completion that still arrives is ignored; the aborted scratch is never
    // installed.
    running_ = false;
    scratch_.Release();
  }
  if (!originalInTarget_) {
    // Moves the original back without copying it.
    target_->MoveFrom(original_);
    originalInTarget_ = true;
  }
}

}  // namespace pixtrel
