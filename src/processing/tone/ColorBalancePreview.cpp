/*
 * Keeps one model's split planes and histograms between calls and splits again only when the model
 * changes. RGB, CMY and an empty original skip the cache and run ColorBalance on a fresh copy.
 */
#include "processing/tone/ColorBalancePreview.h"

#include "processing/color/ColorPlanes.h"

namespace pixtrel {

TColorBalancePreview::TColorBalancePreview(const TLinearBitmap& original) : original_(original) {
  RequireBgr24(original);
}

void TColorBalancePreview::Apply(const TColorBalanceSettings& settings, TColor keepColor, TLinearBitmap& result) {
  if (BalancesChannelsDirectly(settings.Model) || !original_.HasImage()) {
    result = original_;
    ColorBalance(result, settings, keepColor);
    return;
  }
  if (splitModel_ != settings.Model) {
    splitModel_.reset();  // a failed split leaves nothing half-kept
    planes_ = SplitBalancePlanes(original_, settings.Model);
    histograms_ = BalancePlaneHistograms(planes_);
    splitModel_ = settings.Model;
    // The counter rises only after a split has succeeded.
    ++splitRuns_;
  }
  BalanceFromPlanes(original_, planes_, histograms_, settings, keepColor, result);
}

}  // namespace pixtrel
