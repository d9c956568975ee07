/*
 * Fits a loaded preview into its box by computing the fitted size and, when that is smaller,
 * keeping the full pixels aside.
 */
#include "app/openpreview/PreviewFit.h"

#include <algorithm>

#include "base/Arithmetic.h"
#include "processing/resize/ResizeBitmap.h"

namespace pixtrel {

TPreviewSize PreviewFitSize(int32_t width, int32_t height, int32_t boxWidth, int32_t boxHeight) {
  if (width <= boxWidth && height <= boxHeight) return {width, height};
  // The smaller ratio wins, so both sides fit. For example, 4000 x 3000 in a 400 x 400 box gives
  // 0.1, so the result is 400 x 300.
  const double scale = std::min(static_cast<double>(std::max(boxHeight, 0)) / height,
                                static_cast<double>(std::max(boxWidth, 0)) / width);
  return {std::max(1, RoundToInt(width * scale)), std::max(1, RoundToInt(height * scale))};
}

bool FitPreview(TLinearBitmap& image, TLinearBitmap& fullImage, int32_t boxWidth, int32_t boxHeight, double gamma) {
  fullImage.Release();
  if (image.PixelFormat() == TPixelFormat::Gray16) image.ConvertTo(TPixelFormat::Indexed8);
  const TPreviewSize size = PreviewFitSize(image.Width(), image.Height(), boxWidth, boxHeight);
  if (size.Width == image.Width() && size.Height == image.Height()) return false;
  // The full pixels move aside, and the reduction is written back into image.
  fullImage.MoveFrom(image);
  ResizeBitmap(fullImage, image, size.Width, size.Height, gamma);
  return true;
}

}  // namespace pixtrel
