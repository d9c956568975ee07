#pragma once
// TFileMappedBitmapLoader: base of the loaders that can read into a file-mapped bitmap. Such a
// loader reaches every row of a windowed target through Row(), never through the flat buffer.
#include "image/BitmapLoader.h"

namespace pixtrel {

class TFileMappedBitmapLoader : public TBitmapLoader {
public:
  // True when Bitmap is a TFileMappedBitmap in windowed mode.
  static bool IsWindowedTarget(const TLinearBitmap& bitmap);
};

}  // namespace pixtrel
