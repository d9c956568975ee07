/*
 * Guards the two dialog flags with lock_ and the cached filter with filterLock_. Preview builds
 * the filter from the first original it sees and then reuses it. Each call shows either the edge
 * map or the smoothed and sharpened result.
 */
#include "app/operations/dialogs/AdaptiveSmoothSharpenDialogModel.h"

namespace pixtrel {

bool TAdaptiveSmoothSharpenDialogModel::ShowEdgesChecked() const {
  std::lock_guard<std::mutex> guard(lock_);
  return showEdgesChecked_;
}

void TAdaptiveSmoothSharpenDialogModel::SetShowEdgesChecked(bool checked) {
  std::lock_guard<std::mutex> guard(lock_);
  showEdgesChecked_ = checked;
}

bool TAdaptiveSmoothSharpenDialogModel::EdgeDisplay() const {
  std::lock_guard<std::mutex> guard(lock_);
  return edgeDisplay_;
}

void TAdaptiveSmoothSharpenDialogModel::SetEdgeDisplay(bool shown) {
  std::lock_guard<std::mutex> guard(lock_);
  edgeDisplay_ = shown;
}

void TAdaptiveSmoothSharpenDialogModel::StoreInto(const std::vector<double>& params, TParameterValues& values) const {
  values.SetNumber("smooth", params.at(0));
  values.SetNumber("sharpen", params.at(1));
  values.SetNumber("edge-detection", params.at(2));
}

void TAdaptiveSmoothSharpenDialogModel::Preview(const TLinearBitmap& original, TLinearBitmap& dest,
                                                const std::vector<double>& params) {
  // The flag is read before filterLock_ is taken, so the two locks are never held at the same
  // time.
  const bool edgeDisplay = EdgeDisplay();
  std::lock_guard<std::mutex> guard(filterLock_);
  // Built once from the first original only; later calls that pass another original still use this
  // filter.
  if (!filter_) filter_ = std::make_unique<TAdaptiveSmoothSharpen>(original);
  if (edgeDisplay)
    filter_->ShowEdges(params.at(2), dest);
  else
    filter_->Apply({params.at(0), params.at(1), params.at(2)}, dest);
}

}  // namespace pixtrel
