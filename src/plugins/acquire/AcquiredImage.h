#pragma once
// What becomes of a scanned image before it opens as a document: a colour scan whose every
// pixel is grey is held as an 8-bit grey image, as the scanner's grey mode would have sent it.
#include "image/LinearBitmap.h"

namespace pixtrel {

void FinishAcquiredImage(TLinearBitmap& image);

}  // namespace pixtrel
