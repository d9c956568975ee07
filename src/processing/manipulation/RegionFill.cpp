/*
 * Flood-fills a connected region of a byte image with one colour. The mask marks the clipped
 * rectangle 1, and ScanlineFill, starting from the rectangle's top-left pixel, asks
 * TRegionFiller::Accept about each candidate pixel. Accept paints every pixel it takes and sets
 * its mask entry to 255. Pixels in the rectangle are always taken and can widen the allowed
 * squared distance, while other pixels are taken only within that distance of the running mean of
 * the colours taken so far. Indexed8 images are filled as Bgr24 and converted back afterwards.
 */
#include "processing/manipulation/RegionFill.h"

#include <algorithm>
#include <array>

#include "base/Exceptions.h"
#include "image/GrayConversion.h"
#include "image/LinearBitmap.h"
#include "processing/manipulation/ByteImage.h"
#include "processing/painting/RunningColorMean.h"
#include "processing/painting/ScanlineFill.h"

namespace pixtrel {

namespace {

// Mask states: outside the rectangle, inside it but not yet filled, and already filled.
constexpr uint8_t kOutside = 0;
constexpr uint8_t kInsideRect = 1;
constexpr uint8_t kFilled = 255;

// The fill's state: the image, the mask, and the running mean of the colours taken so far.
class TRegionFiller {
public:
  TRegionFiller(TLinearBitmap& image, TLinearBitmap& mask, int64_t maxDistance, TColor color)
      : image_(image), mask_(mask), maxDistance_(maxDistance), color_{BlueOf(color), GreenOf(color), RedOf(color)} {}

  void Run(int32_t seedX, int32_t seedY) {
    // The mean is seeded with the seed pixel before Paint overwrites it with the fill colour.
    mean_.Start(image_.PixelAddress(seedX, seedY));
    Paint(seedX, seedY);
    ScanlineFill(image_.Width(), image_.Height(), seedX, seedY, [this](int32_t x, int32_t y) { return Accept(x, y); });
  }

private:
  // Takes the pixel into the region (painting and marking it) or rejects it.
  bool Accept(int32_t x, int32_t y) {
    const uint8_t state = mask_.Row(y)[x];
    // A filled pixel is refused, so no pixel is visited twice, and the scan stops at them.
    if (state == kFilled) return false;
    const uint8_t* pixel = image_.PixelAddress(x, y);
    if (state == kInsideRect) {
      // A rectangle pixel that already has the fill colour is painted, but it neither enters the
      // mean nor widens the distance.
      if (!HasFillColor(pixel)) {
        mean_.Add(pixel);
        maxDistance_ = std::max(maxDistance_, mean_.DistanceSq(pixel));
      }
      Paint(x, y);
      return true;
    }
    // The limit used here includes every widening made by the rectangle pixels reached so far, so
    // the order of the scan matters.
    if (mean_.DistanceSq(pixel) > maxDistance_) return false;
    mean_.Add(pixel);
    Paint(x, y);
    return true;
  }

  bool HasFillColor(const uint8_t* pixel) const {
    return pixel[0] == color_[0] && pixel[1] == color_[1] && pixel[2] == color_[2];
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
  TRunningColorMean mean_;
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
    // The private mask starts with every pixel outside.
    for (int32_t y = 0; y < bitmap.Height(); ++y) std::fill(ownMask.Row(y), ownMask.Row(y) + bitmap.Width(), kOutside);
    mask = &ownMask;
  } else if (mask->Width() != bitmap.Width() || mask->Height() != bitmap.Height() ||
             mask->PixelFormat() != TPixelFormat::Indexed8) {
    // A caller's mask must be Indexed8 and the size of the image.
    RaiseUnsupportedPixelFormat();
  }
  // Inside the rectangle this overwrites any earlier mask value, 255 included, so those pixels can
  // be filled again.
  for (int32_t y = area.Top; y <= area.Bottom; ++y)
    std::fill(mask->Row(y) + area.Left, mask->Row(y) + area.Right + 1, kInsideRect);

  const bool gray = bitmap.PixelFormat() == TPixelFormat::Indexed8;
  // The fill works on a copy that replaces the bitmap only at the end.
  TLinearBitmap work(bitmap);
  if (gray) work.ConvertTo(TPixelFormat::Bgr24);
  TRegionFiller(work, *mask, maxDistance, color).Run(area.Left, area.Top);
  if (gray) ConvertToGray(work, 1);
  bitmap.MoveFrom(work);
}

}  // namespace pixtrel
