/*
 * Three handlers that change the context's image and, for the two kind changes, the kind the
 * context records for it.
 */
#include "app/operations/handlers/BasicHandlers.h"

#include <algorithm>

#include "app/operations/handlers/ImageKind.h"
#include "app/operations/handlers/OperationContext.h"
#include "image/Color.h"
#include "processing/filters/InvertBitmap.h"

namespace pixtrel {

void InvertHandler(TOperationContext& context) {
  const double gamma = context.Values().Number("gamma");
  // A palette image is inverted through its palette entries alone; other kinds have their pixels
  // inverted.
  if (context.Kind() == kKindPaletteImage)
    InvertPalette(context.Image(), gamma);
  else
    InvertBitmap(context.Image(), gamma);
}

void ConvertTo24BitHandler(TOperationContext& context) {
  context.Image().ConvertTo(TPixelFormat::Bgr24);
  context.SetKind(kKindColorImage);
}

void TreatAsGrayscaleHandler(TOperationContext& context) {
  TLinearBitmap& image = context.Image();
  // Only an 8-bit indexed image has a palette to overwrite, so its indices then read as grey
  // levels; other formats only change kind.
  if (image.PixelFormat() == TPixelFormat::Indexed8)
    std::copy(kGrayPalette.begin(), kGrayPalette.end(), image.Palette());
  context.SetKind(kKindGrayImage);
}

}  // namespace pixtrel
