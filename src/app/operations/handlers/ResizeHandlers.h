#pragma once
// Handlers of the commands that change the pixel size: resampling and tiling. The GUI dispatcher
// and pixtrel-cli call the same functions.

namespace pixtrel {

class TOperationContext;

// "Resize...": to "width" x "height" (0 keeps that side) with "method" (a name of
// ResizeMethodName) and "gamma". An unchanged size is no change (no undo step).
void ResizeHandler(TOperationContext& context);
// "Repeat...": "repeat-horizontally" x "repeat-vertically" copies side by side.
void RepeatHandler(TOperationContext& context);

}  // namespace pixtrel
