#pragma once
// The plane the frequency filter and the restoration work on: the luminance Y of a 24-bit image
// (full-range YCbCr, Cb and Cr kept for the merge back), or a copy of an 8-bit image.
#include "image/LinearBitmap.h"
#include "processing/color/ColorPlanes.h"

namespace pixtrel {

class TLuminancePlanes {
public:
  // Splits a Bgr24 image, copies an Indexed8 one; other formats raise ELinearBitmap
  // "Unsupported pixel format".
  explicit TLuminancePlanes(const TLinearBitmap& image);

  // The working plane (Indexed8): Y, or the copy.
  TLinearBitmap& Working() { return planes_[0]; }
  const TLinearBitmap& Working() const { return planes_[0]; }

  // Image := the planes merged back (24-bit), or the working plane's pixels (8-bit). The working
  // plane must have the image's size again.
  void WriteInto(TLinearBitmap& image) const;

private:
  bool color_ = false;
  TPlaneTriple planes_;
};

}  // namespace pixtrel
