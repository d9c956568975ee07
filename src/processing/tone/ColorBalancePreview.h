#pragma once
// Colour balance previews of one original: the model's planes and their histograms are split
// once and kept while the model stays, so a change of a preset or a row only makes tables and
// merges again. Every result equals ColorBalance on a copy of the original.
#include <array>
#include <cstdint>
#include <optional>

#include "image/LinearBitmap.h"
#include "processing/tone/ColorBalance.h"

namespace pixtrel {

class TColorBalancePreview {
public:
  // Original (Bgr24) is kept by reference: it must outlive the preview unchanged.
  explicit TColorBalancePreview(const TLinearBitmap& original);

  // Result becomes the balanced original.
  void Apply(const TColorBalanceSettings& settings, TColor keepColor, TLinearBitmap& result);

  // How often the original was split into planes.
  int32_t SplitRuns() const noexcept { return splitRuns_; }

private:
  const TLinearBitmap& original_;
  std::optional<TBalanceModel> splitModel_;
  std::array<TLinearBitmap, 3> planes_;
  TPlaneHistograms histograms_{};
  int32_t splitRuns_ = 0;
};

}  // namespace pixtrel
