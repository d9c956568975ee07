#include "processing/painting/BrushWriting.h"

namespace pixtrel {

namespace {

// Calls Write(index, x, y) for every footprint point whose pixel lies inside Bitmap.
template <typename TWrite>
void ForFootprintInside(const TPenSetup& pen, const TLinearBitmap& bitmap, TPaintPoint at, TWrite write) {
  for (size_t i = 0; i < pen.footprint.size(); ++i) {
    const int32_t x = at.x + pen.footprint[i].dx;
    const int32_t y = at.y + pen.footprint[i].dy;
    if (x >= 0 && y >= 0 && x < bitmap.Width() && y < bitmap.Height()) write(i, x, y);
  }
}

// Bitmap's pixel (X, Y) takes Color with Weight: bytes directly for 24 bits, the nearest palette
// entry for 8 bits.
void PutPixel(TLinearBitmap& bitmap, int32_t x, int32_t y, TColor color, int32_t weight) {
  if (bitmap.PixelFormat() == TPixelFormat::Bgr24) {
    uint8_t* pixel = bitmap.PixelAddress(x, y);
    pixel[0] = BlendChannel(BlueOf(color), pixel[0], weight);
    pixel[1] = BlendChannel(GreenOf(color), pixel[1], weight);
    pixel[2] = BlendChannel(RedOf(color), pixel[2], weight);
    return;
  }
  bitmap.SetPixelColor(x, y, weight == 0 ? color : BlendColor(color, bitmap.GetPixelColor(x, y), weight));
}

}  // namespace

void PaintFootprint(const TPenSetup& pen, TLinearBitmap& bitmap, TPaintPoint at, TColor color) {
  const bool feathered = pen.feather > 0;
  ForFootprintInside(pen, bitmap, at, [&](size_t i, int32_t x, int32_t y) {
    PutPixel(bitmap, x, y, color, feathered ? pen.footprint[i].weight : 0);
  });
}

void WriteSamples(const TPenSetup& pen, TLinearBitmap& bitmap, TPaintPoint at) {
  const bool feathered = pen.feather > 0;
  ForFootprintInside(pen, bitmap, at, [&](size_t i, int32_t x, int32_t y) {
    PutPixel(bitmap, x, y, pen.samples[i], feathered ? pen.footprint[i].weight : 0);
  });
}

}  // namespace pixtrel
