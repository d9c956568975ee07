/*
 * Runs the morphology commands on the context's image with one fixed cross element. Erosion,
 * dilation, open and close go straight through. Skeletonising first reduces a 24- or 32-bit colour
 * image to 8-bit grey and sets the kind to grey.
 */
#include "app/operations/handlers/MorphologyHandlers.h"

#include "app/operations/handlers/ImageKind.h"
#include "app/operations/handlers/OperationContext.h"
#include "base/Exceptions.h"
#include "image/Color.h"
#include "processing/morphology/GrayMorphology.h"
#include "processing/morphology/Skeleton.h"
#include "processing/morphology/StructuringElement.h"

namespace pixtrel {

namespace {

// The dispatcher's element for every morphology command: the five-pixel cross centred at (1, 1).
using TMorphologyFunction = void (*)(TLinearBitmap&, const TLinearBitmap&, int32_t, TLinearBitmap*, int32_t);

void ApplyWithCross(TOperationContext& context, TMorphologyFunction function) {
  // The element and the two 1 arguments are fixed, so no command parameter changes them.
  const TLinearBitmap cross = CrossElement(255);
  function(context.Image(), cross, 1, nullptr, 1);
}

// A colour image becomes an 8-bit grey ramp image of the image model's grey levels.
void MakeGray(TLinearBitmap& image) {
  if (image.PixelFormat() == TPixelFormat::Indexed8) return;
  if (image.PixelFormat() != TPixelFormat::Bgr24 && image.PixelFormat() != TPixelFormat::Bgrx32)
    RaiseUnsupportedPixelFormat();
  TLinearBitmap gray(image.Width(), image.Height(), TPixelFormat::Indexed8);
  const int32_t pixelSize = image.PixelSize();
  for (int32_t y = 0; y < image.Height(); ++y) {
    const uint8_t* bgr = image.Row(y);
    uint8_t* out = gray.Row(y);
    // Stepping by PixelSize lets one loop read both Bgr24 and Bgrx32, taking the first three bytes
    // of each pixel as blue, green and red.
    for (int32_t x = 0; x < image.Width(); ++x, bgr += pixelSize) out[x] = GrayLevel(bgr[2], bgr[1], bgr[0]);
  }
  // The image takes over the grey bitmap only after every row is done, so an earlier failure
  // leaves it untouched.
  image.MoveFrom(gray);
}

}  // namespace

void ErosionHandler(TOperationContext& context) { ApplyWithCross(context, Erode); }
void DilationHandler(TOperationContext& context) { ApplyWithCross(context, Dilate); }
void OpenHandler(TOperationContext& context) { ApplyWithCross(context, Open); }
void CloseHandler(TOperationContext& context) { ApplyWithCross(context, Close); }

void SkeletonizeHandler(TOperationContext& context) {
  MakeGray(context.Image());
  context.SetKind(kKindGrayImage);
  ApplyWithCross(context, Skeletonize);
}

}  // namespace pixtrel
