#pragma once
// Rendering a test's metafile and looking at the picture's pixels.
#include <cstdint>
#include <vector>

#include "formats/metafile/EMFReader.h"
#include "formats/metafile/EMFRecordWriter.h"
#include "image/LinearBitmap.h"

namespace pixtrel::testing {

inline constexpr TColor kProbeWhite = MakeColor(255, 255, 255);

inline TLinearBitmap RenderOnWhite(const std::vector<uint8_t>& bytes) {
  TLinearBitmap picture;
  RenderEMF(bytes.data(), bytes.size(), kProbeWhite, picture);
  return picture;
}

inline TLinearBitmap RenderOnWhite(const TEMFWriter& writer) { return RenderOnWhite(writer.Bytes()); }

inline TColor PixelColor(const TLinearBitmap& picture, int32_t x, int32_t y) {
  const uint8_t* p = picture.Row(y) + x * 3;
  return MakeColor(p[2], p[1], p[0]);
}

inline int64_t PixelsOf(const TLinearBitmap& picture, TColor color) {
  int64_t count = 0;
  for (int32_t y = 0; y < picture.Height(); ++y)
    for (int32_t x = 0; x < picture.Width(); ++x) count += PixelColor(picture, x, y) == color;
  return count;
}

}  // namespace pixtrel::testing
