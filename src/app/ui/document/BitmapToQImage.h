#pragma once
// The one place where the image model meets Qt's image class.
#include <QImage>

namespace pixtrel {

class TLinearBitmap;

// A deep copy of the bitmap's pixels in the matching QImage format (Indexed8 with its palette,
// Gray16 as 16-bit grey, Bgr24, Bgrx32 as opaque RGB32). A null QImage for an empty bitmap.
QImage BitmapToQImage(const TLinearBitmap& bitmap);

}  // namespace pixtrel
