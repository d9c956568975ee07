#pragma once
// What the "Sharpen" dialog decides without widgets: the "Treat color planes separately" box
// (shown for 24-bit images), the option string, and the preview, which keeps the high-pass of
// the last edge-detection value so that moving only the strength is cheap.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "app/operations/catalogue/ParameterValues.h"
#include "image/LinearBitmap.h"
#include "processing/filters/adaptive/SharpenImage.h"

namespace pixtrel {

class TSharpenDialogModel {
public:
  explicit TSharpenDialogModel(bool colorImage) : colorImage_(colorImage) {}

  bool SeparatePlanesVisible() const { return colorImage_; }
  bool SeparatePlanes() const;
  void SetSeparatePlanes(bool separate);

  // "3" when the planes are treated separately, else empty.
  std::string OptionString() const { return SeparatePlanes() ? "3" : ""; }
  void LoadOptionString(std::string_view text) { SetSeparatePlanes(text == "3"); }

  // Strength, edge detection and the box as the handler's values.
  void StoreInto(const std::vector<double>& params, TParameterValues& values) const;
  // Dest := Original sharpened (the preview worker, one call at a time).
  void Preview(const TLinearBitmap& original, TLinearBitmap& dest, const std::vector<double>& params);

  // High-pass computations of the preview so far (for tests).
  int32_t HighPassRuns() const;

private:
  const bool colorImage_;
  mutable std::mutex lock_;  // the box, set on the main thread
  bool separatePlanes_ = false;
  // The preview's sharpener, made again when the box changes; used by one preview at a time.
  mutable std::mutex sharpenLock_;
  std::unique_ptr<TSharpenImage> sharpen_;
  bool sharpenSeparate_ = false;
  int32_t earlierHighPassRuns_ = 0;
};

}  // namespace pixtrel
