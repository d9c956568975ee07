#pragma once
// Handlers of the adaptive filters. Each runs one catalogue row's operation on a
// TOperationContext; the GUI dispatcher and pixtrel-cli call the same function.

#include <atomic>

namespace pixtrel {

class TLinearBitmap;
class TOperationContext;
class TParameterValues;

// "Sharpen...": "strength", "edge-detection", "treat-color-planes-separately" (0 or 1).
void SharpenHandler(TOperationContext& context);

// "Adaptive noise reduction...": "window-size", "strength", "chroma-strength", "method" (0
// pyramid, 1 Gauss) and "double-size" (0 or 1). Rounded strengths both below 1 do nothing.
void AdaptiveNoiseReductionHandler(TOperationContext& context);
// The same on Image with the row's Values; the dialog's preview passes its abort flag.
void RunAdaptiveNoiseReduction(TLinearBitmap& image, const TParameterValues& values, const std::atomic<bool>* abort);

// "Adaptive smooth/sharpen filter...": "smooth", "sharpen", "edge-detection".
void AdaptiveSmoothSharpenHandler(TOperationContext& context);

}  // namespace pixtrel
