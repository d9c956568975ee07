/*
 * Resizes an image to its printed size for printing, after checking that the size fits a bitmap
 * and converting colour palette images to Bgr24 so that colours interpolate.
 */
#include "app/print/PrintSource.h"

#include <limits>

#include "base/Exceptions.h"
#include "processing/resize/ResizeBitmap.h"

namespace pixtrel {

TLinearBitmap ResizedForPrint(const TLinearBitmap& image, TPrintedSize printed) {
  // Printed sizes are int64, so anything below 1 or beyond int32 is rejected before narrowing.
  constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
  if (printed.width < 1 || printed.height < 1 || printed.width > kLargest || printed.height > kLargest)
    throw ELinearBitmap("Invalid bitmap size");
  const int32_t width = static_cast<int32_t>(printed.width), height = static_cast<int32_t>(printed.height);
  TLinearBitmap resized;
  if (image.PixelFormat() == TPixelFormat::Indexed8 && !image.IsGrayScale()) {
    // Interpolating palette indices would mix unrelated colours.
    TLinearBitmap colour(image);
    colour.ConvertTo(TPixelFormat::Bgr24);
    ResizeBitmap(colour, resized, width, height, kPrintResizeGamma);
  } else {
    ResizeBitmap(image, resized, width, height, kPrintResizeGamma);
  }
  return resized;
}

}  // namespace pixtrel
