#pragma once
// An inclusive rectangle of image pixels, as the selection and the analysis areas give it.
#include <algorithm>
#include <cstdint>

namespace pixtrel {

struct TPixelRect {
  int32_t Left = 0, Top = 0, Right = -1, Bottom = -1;

  int32_t Width() const { return Right - Left + 1; }
  int32_t Height() const { return Bottom - Top + 1; }
  bool IsEmpty() const { return Right < Left || Bottom < Top; }
  friend bool operator==(const TPixelRect&, const TPixelRect&) = default;
};

// The whole of a Width x Height image.
inline TPixelRect WholeImageRect(int32_t width, int32_t height) { return {0, 0, width - 1, height - 1}; }

// Rect clipped to a Width x Height image; may come out empty.
inline TPixelRect ClipRect(const TPixelRect& rect, int32_t width, int32_t height) {
  return {std::max(rect.Left, 0), std::max(rect.Top, 0), std::min(rect.Right, width - 1),
          std::min(rect.Bottom, height - 1)};
}

}  // namespace pixtrel
