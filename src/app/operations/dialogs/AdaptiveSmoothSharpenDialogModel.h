#pragma once
// What the adaptive smooth/sharpen dialog decides without widgets: the "&Show edges" box and
// the edge display it starts, when OK is enabled, the option string, and the preview, which
// keeps the filter's intermediate maps between previews.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "app/operations/catalogue/ParameterValues.h"
#include "image/LinearBitmap.h"
#include "processing/filters/adaptive/AdaptiveSmoothSharpen.h"

namespace pixtrel {

class TAdaptiveSmoothSharpenDialogModel {
public:
  // How long the edge display replaces the preview after the box is checked.
  static constexpr int32_t kEdgeDisplayMilliseconds = 2000;

  bool ShowEdgesChecked() const;
  void SetShowEdgesChecked(bool checked);
  // While the edge display runs the preview is the edge map instead of the result.
  bool EdgeDisplay() const;
  void SetEdgeDisplay(bool shown);

  // OK needs valid edits and something to do: the edges shown, smoothing or sharpening.
  bool OkEnabled(bool editsValid, double smooth, double sharpen) const {
    return editsValid && (ShowEdgesChecked() || smooth > 0 || sharpen > 0);
  }

  // One byte 1 when the edges are shown, else empty.
  std::string OptionString() const { return ShowEdgesChecked() ? std::string(1, '\1') : std::string(); }
  void LoadOptionString(std::string_view text) { SetShowEdgesChecked(text == std::string_view("\1", 1)); }

  void StoreInto(const std::vector<double>& params, TParameterValues& values) const;
  // Dest := the filtered original, or its edge map during the edge display (the preview
  // worker, one call at a time).
  void Preview(const TLinearBitmap& original, TLinearBitmap& dest, const std::vector<double>& params);

private:
  mutable std::mutex lock_;  // the two flags, set on the main thread
  bool showEdgesChecked_ = false;
  bool edgeDisplay_ = false;
  std::mutex filterLock_;  // the filter, used by one preview at a time
  std::unique_ptr<TAdaptiveSmoothSharpen> filter_;
};

}  // namespace pixtrel
