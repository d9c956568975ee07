/*
 * Guards the box with one mutex and the preview's sharpener with another, since the box is set on
 * the main thread while Preview runs on the preview worker. Preview rebuilds the sharpener only
 * when there is none or the box has changed since it was built.
 */
#include "app/operations/dialogs/SharpenDialogModel.h"

namespace pixtrel {

bool TSharpenDialogModel::SeparatePlanes() const {
  std::lock_guard<std::mutex> guard(lock_);
  return separatePlanes_;
}

void TSharpenDialogModel::SetSeparatePlanes(bool separate) {
  std::lock_guard<std::mutex> guard(lock_);
  // On a grey image the box stays off whatever is asked.
  separatePlanes_ = separate && colorImage_;
}

void TSharpenDialogModel::StoreInto(const std::vector<double>& params, TParameterValues& values) const {
  values.SetNumber("strength", params.at(0));
  values.SetNumber("edge-detection", params.at(1));
  values.SetNumber("treat-color-planes-separately", SeparatePlanes() ? 1 : 0);
}

void TSharpenDialogModel::Preview(const TLinearBitmap& original, TLinearBitmap& dest,
                                  const std::vector<double>& params) {
  const bool separate = SeparatePlanes();
  std::lock_guard<std::mutex> guard(sharpenLock_);
  if (!sharpen_ || sharpenSeparate_ != separate) {
    // Runs of the discarded sharpener are added to the total before it is replaced, so
    // HighPassRuns counts every sharpener built.
    if (sharpen_) earlierHighPassRuns_ += sharpen_->HighPassRuns();
    sharpen_ = std::make_unique<TSharpenImage>(original, separate);
    sharpenSeparate_ = separate;
  }
  sharpen_->Apply(params.at(0), params.at(1), dest);
}

int32_t TSharpenDialogModel::HighPassRuns() const {
  std::lock_guard<std::mutex> guard(sharpenLock_);
  return earlierHighPassRuns_ + (sharpen_ ? sharpen_->HighPassRuns() : 0);
}

}  // namespace pixtrel
