#pragma once
// Handlers of the lens and perspective corrections. The GUI dispatcher and pixtrel-cli call the
// same function.

namespace pixtrel {

class TOperationContext;

// "Lens distortion correction...": the radial model with centre ("center-x", "center-y", as
// fractions of the size) and strengths "k-red", "k-green", "k-blue".
void LensDistortionCorrectionHandler(TOperationContext& context);
// "Warp...": the quadrilateral of "points" (ParseWarpPoints; empty: the image's corners) onto
// its rectangle, the box cropped with "auto-crop".
void WarpHandler(TOperationContext& context);

}  // namespace pixtrel
