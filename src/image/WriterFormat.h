#pragma once
// One rule for every writer that cannot store some pixel formats: the image is written as
// Bgr24 instead (Gray16 by its high bytes as grey, Bgrx32 without its fourth byte). The
// caller's image is never changed; the conversion is made on a copy only when needed.
#include <initializer_list>

#include "image/LinearBitmap.h"

namespace pixtrel {

// Bitmap itself when its format is one of Stored (or it is empty: each writer says what it does
// with an empty image), else a Bgr24 copy of it held in Scratch.
const TLinearBitmap& StoredFormOf(const TLinearBitmap& bitmap, std::initializer_list<TPixelFormat> stored,
                                  TLinearBitmap& scratch);

}  // namespace pixtrel
