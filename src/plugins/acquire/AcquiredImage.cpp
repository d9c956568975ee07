#include "plugins/acquire/AcquiredImage.h"

#include "image/GrayConversion.h"

namespace pixtrel {

void FinishAcquiredImage(TLinearBitmap& image) {
  // B = G = R everywhere, so the plain grey is the value itself.
  if (image.PixelFormat() == TPixelFormat::Bgr24 && image.IsGrayScale()) ConvertToGray(image, 1.0);
}

}  // namespace pixtrel
