#include "processing/manipulation/RegionFill.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/Exceptions.h"
#include "image/GrayConversion.h"
#include "image/LinearBitmap.h"
#include "processing/manipulation/ByteImage.h"

namespace pixtrel {

namespace {

constexpr uint8_t kOutside = 0;
constexpr uint8_t kInsideRect = 1;
constexpr uint8_t kFilled = 255;

// The fill's state: the image, the mask, and the running mean of the colours taken so far.
class TRegionFiller {
public:
  TRegionFiller(TLinearBitmap& image, TLinearBitmap& mask, int64_t maxDistance, TColor color)
      : image_(image), mask_(mask), maxDistance_(maxDistance), color_{BlueOf(color), GreenOf(color), RedOf(color)} {}

  void Run(int32_t seedX, int32_t seedY) {
    const uint8_t* seed = image_.PixelAddress(seedX, seedY);
    for (int32_t c = 0; c < 3; ++c) sums_[c] = seed[c];
    count_ = 1;
    Paint(seedX, seedY);
    FillFrom(seedX, seedY);
  }

private:
  // One span on the way down the fill: its row and columns, the span pixel whose neighbours are
  // tried next and whether its neighbour above has been tried.
  struct TSpan {
    int32_t y, left, right, next;
    bool aboveTried;
  };

  // The recursive scanline fill, with the recursion kept in an explicit stack so that large
  // regions cannot exhaust the thread's stack; the order of visits is the recursive one.
  void FillFrom(int32_t x, int32_t y) {
    std::vector<TSpan> stack;
    stack.push_back(SpanThrough(x, y));
    while (!stack.empty()) {
      TSpan& span = stack.back();
      if (span.next > span.right) {
        stack.pop_back();
        continue;
      }
      const int32_t column = span.next;
      const int32_t row = span.y;
      if (!span.aboveTried) {
        span.aboveTried = true;
        if (row > 0 && Accept(column, row - 1)) {
          stack.push_back(SpanThrough(column, row - 1));  // invalidates `span`
          continue;
        }
      }
      span.aboveTried = false;
      ++span.next;
      if (row < image_.Height() - 1 && Accept(column, row + 1)) stack.push_back(SpanThrough(column, row + 1));
    }
  }

  // The span through an accepted pixel: extended right, then left, while pixels are accepted.
  TSpan SpanThrough(int32_t x, int32_t y) {
    int32_t right = x;
    while (right + 1 < image_.Width() && Accept(right + 1, y)) ++right;
    int32_t left = x;
    while (left > 0 && Accept(left - 1, y)) --left;
    return {y, left, right, left, false};
  }

  // Takes the pixel into the region (painting and marking it) or rejects it.
  bool Accept(int32_t x, int32_t y) {
    const uint8_t state = mask_.Row(y)[x];
    if (state == kFilled) return false;
    const uint8_t* pixel = image_.PixelAddress(x, y);
    if (state == kInsideRect) {
      if (!HasFillColor(pixel)) {
        AddToMean(pixel);
        maxDistance_ = std::max(maxDistance_, DistanceToMean(pixel));
      }
      Paint(x, y);
      return true;
    }
    if (DistanceToMean(pixel) > maxDistance_) return false;
    AddToMean(pixel);
    Paint(x, y);
    return true;
  }

  bool HasFillColor(const uint8_t* pixel) const {
    return pixel[0] == color_[0] && pixel[1] == color_[1] && pixel[2] == color_[2];
  }
  void AddToMean(const uint8_t* pixel) {
    for (int32_t c = 0; c < 3; ++c) sums_[c] += pixel[c];
    ++count_;
  }
  int64_t DistanceToMean(const uint8_t* pixel) const {
    int64_t distance = 0;
    for (int32_t c = 0; c < 3; ++c) {
      const int64_t d = pixel[c] - sums_[c] / count_;
      distance += d * d;
    }
    return distance;
  }
  void Paint(int32_t x, int32_t y) {
    uint8_t* pixel = image_.PixelAddress(x, y);
    for (int32_t c = 0; c < 3; ++c) pixel[c] = color_[c];
    mask_.Row(y)[x] = kFilled;
  }

  TLinearBitmap& image_;
  TLinearBitmap& mask_;
  int64_t maxDistance_;
  std::array<uint8_t, 3> color_;  // blue, green, red as in the pixels
  std::array<int64_t, 3> sums_{};
  int64_t count_ = 0;
};

}  // namespace

void RegionFill(TLinearBitmap& bitmap, TPixelRect rect, int64_t maxDistance, TLinearBitmap* mask, TColor color) {
  RequireByteImage(bitmap);
  if (!bitmap.HasImage()) return;
  const TPixelRect area = ClipRect(rect, bitmap.Width(), bitmap.Height());
  if (area.IsEmpty()) return;
  TLinearBitmap ownMask;
  if (mask == nullptr) {
    ownMask = TLinearBitmap(bitmap.Width(), bitmap.Height(), TPixelFormat::Indexed8);
    for (int32_t y = 0; y < bitmap.Height(); ++y) std::fill(ownMask.Row(y), ownMask.Row(y) + bitmap.Width(), kOutside);
    mask = &ownMask;
  } else if (mask->Width() != bitmap.Width() || mask->Height() != bitmap.Height() ||
             mask->PixelFormat() != TPixelFormat::Indexed8) {
    RaiseUnsupportedPixelFormat();
  }
  for (int32_t y = area.Top; y <= area.Bottom; ++y)
    std::fill(mask->Row(y) + area.Left, mask->Row(y) + area.Right + 1, kInsideRect);

  const bool gray = bitmap.PixelFormat() == TPixelFormat::Indexed8;
  TLinearBitmap work(bitmap);
  if (gray) work.ConvertTo(TPixelFormat::Bgr24);
  TRegionFiller(work, *mask, maxDistance, color).Run(area.Left, area.Top);
  if (gray) ConvertToGray(work, 1);
  bitmap.MoveFrom(work);
}

}  // namespace pixtrel
