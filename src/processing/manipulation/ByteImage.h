#pragma once
// The pixel formats the simple manipulations work on: 8-bit (grey or palette indices) and Bgr24.
#include "base/Exceptions.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

// Raises ELinearBitmap "Unsupported pixel format" unless the bitmap is Indexed8 or Bgr24.
inline void RequireByteImage(const TLinearBitmap& bitmap) {
  if (bitmap.PixelFormat() != TPixelFormat::Indexed8 && bitmap.PixelFormat() != TPixelFormat::Bgr24)
    RaiseUnsupportedPixelFormat();
}

}  // namespace pixtrel
