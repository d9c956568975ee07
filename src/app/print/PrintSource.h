#pragma once
// The bitmap that "Software interpolation" hands to the printer: the image resized to its printed
// size with gamma 2.2 (a fixed value: printers expect sRGB-like data whatever the view's gamma
// setting), from a 24-bit copy when it is a palette image that is not grey.
#include "app/print/PrintLayout.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

inline constexpr double kPrintResizeGamma = 2.2;

// Raises ELinearBitmap "Invalid bitmap size" when the printed size does not fit a bitmap.
TLinearBitmap ResizedForPrint(const TLinearBitmap& image, TPrintedSize printed);

}  // namespace pixtrel
