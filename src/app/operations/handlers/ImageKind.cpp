/*
 * Derives the image kind from the pixel format and, for 8-bit images, from whether the palette is
 * grey.
 */
#include "app/operations/handlers/ImageKind.h"

#include "image/LinearBitmap.h"

namespace pixtrel {

uint8_t ImageKindOf(const TLinearBitmap& bitmap) {
  switch (bitmap.PixelFormat()) {
    case TPixelFormat::Bgr24: return kKindColorImage;
    case TPixelFormat::Indexed8: return bitmap.IsGrayScale() ? kKindGrayImage : kKindPaletteImage;
    default: return 0;
  }
}

}  // namespace pixtrel
