/*
 * Holds the working plane and, for a 24-bit image, the two further planes until WriteInto merges
 * them back.
 */
#include "processing/restoration/LuminancePlane.h"

#include <cstring>

#include "base/Exceptions.h"

namespace pixtrel {

TLuminancePlanes::TLuminancePlanes(const TLinearBitmap& image) {
  if (image.PixelFormat() == TPixelFormat::Bgr24) {
    color_ = true;
    planes_ = SplitPlanesWithMatrix(image, YCbCrFullMatrix);
  } else if (image.PixelFormat() == TPixelFormat::Indexed8) {
    planes_[0] = image;
  } else {
    RaiseUnsupportedPixelFormat();
  }
}

void TLuminancePlanes::WriteInto(TLinearBitmap& image) const {
  if (color_) {
    MergeWithMatrix(planes_[0], planes_[1], planes_[2], InverseYCbCrFullMatrix(), image);
    return;
  }
  // The 8-bit path copies Width bytes for each of Height rows, so the working plane must still be
  // at least the image's size.
  for (int32_t y = 0; y < image.Height(); ++y)
    std::memcpy(image.Row(y), planes_[0].Row(y), static_cast<size_t>(image.Width()));
}

}  // namespace pixtrel
