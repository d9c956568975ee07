#pragma once
// Handlers of the adaptive filters. Each runs one catalogue row's operation on a
// TOperationContext; the GUI dispatcher and pixtrel-cli call the same function.

namespace pixtrel {

class TOperationContext;

// "Sharpen...": "strength", "edge-detection", "treat-color-planes-separately" (0 or 1).
void SharpenHandler(TOperationContext& context);

// "Adaptive noise reduction...": "window-size", "strength", "chroma-strength", "method" (0
// pyramid, 1 Gauss) and "double-size" (0 or 1). Rounded strengths both below 1 do nothing.
void AdaptiveNoiseReductionHandler(TOperationContext& context);

// "Adaptive smooth/sharpen filter...": "smooth", "sharpen", "edge-detection".
void AdaptiveSmoothSharpenHandler(TOperationContext& context);

}  // namespace pixtrel
