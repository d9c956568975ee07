/*
 * Keeps one conversion choice for the whole run in a function-local static. It asks for a method
 * only for a Bgr24 or Bgrx32 image whose distinct colours exceed kPaletteEntryCount.
 */
#include "app/operations/dialogs/ConversionMethodChoice.h"

#include "image/ColorCount.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

TConversionMethodChoice& LastConversionMethod() {
  static TConversionMethodChoice choice;
  return choice;
}

bool NeedsConversionMethod(const TLinearBitmap& image) {
  const TPixelFormat format = image.PixelFormat();
  if (format != TPixelFormat::Bgr24 && format != TPixelFormat::Bgrx32) return false;
  return CountColors(image) > kPaletteEntryCount;
}

}  // namespace pixtrel
