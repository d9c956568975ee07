/*
 * Chooses among copy, nearest neighbour, halving, doubling, box reduction and bilinear resampling
 * for a requested size, then runs the chosen routine into Dest. ChooseResizeBlock depends only on
 * its arguments and tests its rules in order, so the first match wins. ResizeBitmap allocates Dest
 * itself for the copy, box and bilinear cases; the other routines allocate their own.
 */
#include "processing/resize/ResizeBitmap.h"

#include <cstring>

#include "processing/resize/BilinearResize.h"
#include "processing/resize/BoxDownsample.h"
#include "processing/resize/DoubleBitmap.h"
#include "processing/resize/HalveBitmap.h"
#include "processing/resize/PixelResize.h"
#include "processing/resize/ResizeTarget.h"

namespace pixtrel {

namespace {

bool OppositeDirections(int32_t width, int32_t height, int32_t newWidth, int32_t newHeight) {
  return (newWidth < width && newHeight > height) || (newWidth > width && newHeight < height);
}

}  // namespace

TResizeBlock ChooseResizeBlock(TPixelFormat format, bool grayPalette, int32_t width, int32_t height, int32_t newWidth,
                               int32_t newHeight) {
  if (newWidth == width && newHeight == height) return TResizeBlock::Copy;
  if (format == TPixelFormat::Indexed8 && !grayPalette) return TResizeBlock::Pixel;
  // Halving compares with integer halves, so 101 x 51 to 50 x 25 counts. Box applies when either
  // dimension drops below half, e.g. 100 x 100 to 40 x 60. Opposite directions, such as 100 x 100
  // to 50 x 200, and Gray16 go to bilinear.
  if (!OppositeDirections(width, height, newWidth, newHeight) && format != TPixelFormat::Gray16) {
    if (newWidth == width / 2 && newHeight == height / 2) return TResizeBlock::Halve;
    if (newWidth == 2 * width && newHeight == 2 * height) return TResizeBlock::Double;
    if (2 * newWidth < width || 2 * newHeight < height) return TResizeBlock::Box;
  }
  return TResizeBlock::Bilinear;
}

void ResizeBitmap(const TLinearBitmap& source, TLinearBitmap& dest, int32_t newWidth, int32_t newHeight, double gamma) {
  const int32_t width = source.Width(), height = source.Height();
  if (!source.HasImage() || width <= 0 || newWidth <= 0 || newHeight <= 0) {
    dest.Release();
    return;
  }
  const TPixelFormat format = source.PixelFormat();
  const bool grayPalette = format == TPixelFormat::Indexed8 && source.IsGrayScale();
  switch (ChooseResizeBlock(format, grayPalette, width, height, newWidth, newHeight)) {
    case TResizeBlock::Copy: {
      AllocateLike(source, dest, width, height);
      const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(source.PixelSize());
      // Rows are copied one at a time through Row, width times pixel size bytes each.
      for (int32_t y = 0; y < height; ++y) std::memcpy(dest.Row(y), source.Row(y), rowBytes);
      return;
    }
    case TResizeBlock::Pixel: return PixelResize(source, newWidth, newHeight, dest);
    case TResizeBlock::Halve: return HalveBitmap(source, dest, gamma);
    case TResizeBlock::Double: return DoubleBitmap(source, dest, gamma);
    case TResizeBlock::Box: AllocateLike(source, dest, newWidth, newHeight); return BoxDownsample(source, dest, gamma);
    case TResizeBlock::Bilinear:
      AllocateLike(source, dest, newWidth, newHeight);
      return BilinearResize(source, dest, gamma);
  }
}

void ResizeBitmapInPlace(TLinearBitmap& bitmap, int32_t newWidth, int32_t newHeight, double gamma) {
  // An unchanged size returns before any copy is made.
  if (newWidth == bitmap.Width() && newHeight == bitmap.Height()) return;
  TLinearBitmap resized;
  ResizeBitmap(bitmap, resized, newWidth, newHeight, gamma);
  bitmap.MoveFrom(resized);
}

}  // namespace pixtrel
