#pragma once
// The rules of the "Increases local contrast" dialog without its widgets: which controls a
// method uses, and how the dialog's values become the operation's parameters.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace pixtrel {

class TParameterValues;

// The dialog's values: its three rows, then the controls beside them. All of them are preview
// parameters, so each change schedules a preview and OK remembers them for the next opening.
enum TLocalContrastDialogValue : size_t {
  kLocalContrastContrast,
  kLocalContrastFilterSize,
  kLocalContrastSaturation,
  kLocalContrastMethod,
  kLocalContrastLowGamma,
  kLocalContrastHighGamma,
  kLocalContrastEdgeStrength,
  kLocalContrastValueCount,
};

// The "increase-local-contrast" parameter of each dialog value (TLocalContrastDialogValue order).
inline constexpr std::string_view kLocalContrastParameters[kLocalContrastValueCount] = {
    "contrast", "filter-size", "saturation", "method", "low-gamma", "high-gamma", "edge-detection"};

// What a method shows and enables.
struct TLocalContrastControls {
  bool RectHintShown = false;      // "Brightness will be retained in a rectangular selection."
  bool GammaGroupShown = false;    // the low and high tone gamma edits
  bool EdgeEnabled = false;        // "Edge detection:"
  bool SaturationEnabled = false;  // the "Saturation:" row
  friend bool operator==(const TLocalContrastControls&, const TLocalContrastControls&) = default;
};

// Method: 0 "Histogram (RGB)", 1 "Histogram (Y)", 2 "Reduce shadows", 3 "Auto gradient".
TLocalContrastControls LocalContrastControls(int32_t method, bool color);
// The method the dialog selects: a grey image has no channels for "Histogram (RGB)" and gets
// "Histogram (Y)".
int32_t LocalContrastDialogMethod(int32_t method, bool color);
// The "increase-local-contrast" parameters of the dialog's values (TLocalContrastDialogValue order).
void StoreLocalContrastValues(const std::vector<double>& dialogValues, TParameterValues& values);

}  // namespace pixtrel
