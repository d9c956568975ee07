/*
 * Clears the red cast from a Bgr24 image inside the ellipse inscribed in a rectangle. For each
 * image row that the rectangle covers, EllipseInset gives how far in from the rectangle's left and
 * right edges that row of the ellipse begins. Each pixel in between whose red dominates both green
 * and blue by the threshold ratio gets a new red value.
 */
#include "processing/manipulation/RedEyeRemoval.h"

#include <algorithm>
#include <cmath>

#include "image/LinearBitmap.h"

namespace pixtrel {

namespace {

// The inset o of the ellipse's row: its columns run from Left + o to Right - o.
int64_t EllipseInset(const TPixelRect& rect, int32_t row) {
  // f is the vertical half-axis; with Top 0, Bottom 4, Left 0, Right 10, row 0 gives l = -2 and
  // halfChord 0, so the inset is 5 (column 5 only), while row 2 gives l = 0 and inset 0 (the full
  // width).
  const double f = (static_cast<double>(rect.Bottom) - rect.Top) / 2;
  // A one-row rectangle has f = 0, so its inset is 0 and the whole row counts.
  if (f <= 0) return 0;
  const double l = row - (static_cast<double>(rect.Top) + rect.Bottom) / 2;
  // The clamp keeps the sqrt argument from going negative.
  const double halfChord = std::sqrt(std::max(0.0, f * f - l * l));
  return static_cast<int64_t>(std::floor((1 - halfChord / f) * ((static_cast<double>(rect.Right) - rect.Left) / 2)));
}

}  // namespace

void RedEyeRemoval(TLinearBitmap& bitmap, TPixelRect rect, int32_t threshold) {
  if (bitmap.PixelFormat() != TPixelFormat::Bgr24 || !bitmap.HasImage() || rect.IsEmpty()) return;
  // Only the rows are clipped to the image; EllipseInset still sees the unclipped rect, so the
  // ellipse keeps its shape when it runs past an edge.
  const int64_t top = std::max(rect.Top, 0), bottom = std::min(rect.Bottom, bitmap.Height() - 1);
  for (int64_t y = top; y <= bottom; ++y) {
    const int64_t inset = EllipseInset(rect, static_cast<int32_t>(y));
    const int64_t left = std::max<int64_t>(rect.Left + inset, 0);
    const int64_t right = std::min<int64_t>(static_cast<int64_t>(rect.Right) - inset, bitmap.Width() - 1);
    uint8_t* row = bitmap.Row(static_cast<int32_t>(y));
    for (int64_t x = left; x <= right; ++x) {
      uint8_t* pixel = row + x * 3;
      // With threshold 24, a pixel with red 100, green 60 and blue 50 passes (1600 > 1440 and 1600
      // > 1200), and red becomes 55.
      const int32_t blue = pixel[0], green = pixel[1], red = pixel[2];
      // red > T * green / 16, in integers without rounding.
      if (16 * red > threshold * green && 16 * red > threshold * blue)
        pixel[2] = static_cast<uint8_t>((green + blue) >> 1);
    }
  }
}

}  // namespace pixtrel
