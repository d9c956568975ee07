/*
 * Converts an image to Indexed8. It maps straight to a palette when one is given or the image
 * needs no reduction; otherwise a colour image with too many colours gets an optimised palette
 * with error diffusion, or IGS reduction.
 */
#include "processing/reduction/ConvertTo256.h"

#include "base/Exceptions.h"
#include "image/ColorCount.h"
#include "image/ColorQuantizer.h"
#include "image/PaletteMapping.h"
#include "processing/reduction/IgsQuantize.h"

namespace pixtrel {

namespace {

bool IsColorFormat(TPixelFormat format) { return format == TPixelFormat::Bgr24 || format == TPixelFormat::Bgrx32; }

}  // namespace

void ConvertTo256(TLinearBitmap& bitmap, TReductionMethod method, const TPaletteEntry* palette, bool withSystemColors) {
  const auto index = static_cast<int32_t>(method);
  // Checked first, so an invalid method raises even when the image would only be mapped.
  if (index < 0 || index > static_cast<int32_t>(TReductionMethod::IgsLow)) throw Exception("Invalid conversion method");
  // Short-circuiting means CountColors runs only for Bgr24 or Bgrx32 images with no palette given.
  if (palette != nullptr || !IsColorFormat(bitmap.PixelFormat()) || CountColors(bitmap) <= kPaletteEntryCount)
    return MapToPalette(bitmap, palette);
  switch (method) {
    case TReductionMethod::Nearest: return QuantizeTo256(bitmap, TDitherMethod::Nearest, withSystemColors);
    case TReductionMethod::Burkes: return QuantizeTo256(bitmap, TDitherMethod::Burkes, withSystemColors);
    case TReductionMethod::FloydSteinberg:
      return QuantizeTo256(bitmap, TDitherMethod::FloydSteinberg, withSystemColors);
    // The argument is the intermediate colour budget handed to ReduceColors, not the palette size.
    case TReductionMethod::IgsHigh: return IGSReduce(bitmap, 256);
    case TReductionMethod::IgsMedium: return IGSReduce(bitmap, 512);
    case TReductionMethod::IgsLow: return IGSReduce(bitmap, 1024);
  }
}

}  // namespace pixtrel
