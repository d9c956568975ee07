/*
 * Reads the lens and warp settings from the context's values and corrects the context's image in
 * place.
 */
#include "app/operations/handlers/LensHandlers.h"

#include "app/operations/handlers/OperationContext.h"
#include "processing/geometry/WarpPointsText.h"
#include "processing/lens/LensCorrection.h"

namespace pixtrel {

void LensDistortionCorrectionHandler(TOperationContext& context) {
  const TParameterValues& values = context.Values();
  // Each of the five fields comes from one named number; none is checked or clamped here.
  const TLensParameters parameters{.centerX = values.Number("center-x"),
                                   .centerY = values.Number("center-y"),
                                   .red = values.Number("k-red"),
                                   .green = values.Number("k-green"),
                                   .blue = values.Number("k-blue")};
  CorrectLensDistortion(context.Image(), parameters);
}

void WarpHandler(TOperationContext& context) {
  TLinearBitmap& image = context.Image();
  const std::string& text = context.Values().Text("points");
  const TWarpPoints points =
      text.empty() ? TWarpPoints{ImageCorners(image.Width(), image.Height()), {}} : ParseWarpPoints(text);
  WarpImage(image, points.corners, points.targets.value_or(WarpRectangle(points.corners)),
            context.Values().Flag("auto-crop"));
}

}  // namespace pixtrel
