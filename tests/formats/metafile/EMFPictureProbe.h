#pragma once
// Looking at what a test metafile drew: its pixels and the box of everything not background.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "formats/metafile/EMFReader.h"
#include "formats/metafile/EMFRecordWriter.h"
#include "image/Color.h"
#include "image/LinearBitmap.h"

namespace pixtrel::testing {

inline TLinearBitmap RenderOnWhite(const TEMFWriter& writer) {
  const std::vector<uint8_t> bytes = writer.Bytes();
  TLinearBitmap picture;
  RenderEMF(bytes.data(), bytes.size(), MakeColor(255, 255, 255), picture);
  return picture;
}

inline TColor PixelColor(const TLinearBitmap& picture, int32_t x, int32_t y) {
  const uint8_t* p = picture.Row(y) + x * 3;
  return MakeColor(p[2], p[1], p[0]);
}

// The pixels of one colour: how many, and the box Left ... Right - 1, Top ... Bottom - 1 they
// fill (empty when there are none).
struct TColorBox {
  int64_t count = 0;
  int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
  int32_t Width() const { return count ? right - left : 0; }
  int32_t Height() const { return count ? bottom - top : 0; }
};

inline TColorBox BoxOf(const TLinearBitmap& picture, TColor color) {
  TColorBox box;
  for (int32_t y = 0; y < picture.Height(); ++y)
    for (int32_t x = 0; x < picture.Width(); ++x) {
      if (PixelColor(picture, x, y) != color) continue;
      ++box.count;
      box.left = std::min(box.left, x), box.right = std::max(box.right, x + 1);
      box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y + 1);
    }
  return box;
}

}  // namespace pixtrel::testing
