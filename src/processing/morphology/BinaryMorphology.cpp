/*
 * Erodes or dilates one chosen byte value in Indexed8 images and grows non-zero areas by one
 * pixel. Each operation builds a separate result image while it reads only the untouched bitmap.
 * Deliver then copies the result into dest or back over the bitmap. Element offsets come from
 * OffsetsOfValue and are measured from the element's centre.
 */
#include "processing/morphology/BinaryMorphology.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/Exceptions.h"

namespace pixtrel {

namespace {

struct TOffset {
  int32_t dx;
  int32_t dy;
};

void CheckIndexed8(const TLinearBitmap& bitmap) {
  if (bitmap.PixelFormat() != TPixelFormat::Indexed8) RaiseUnsupportedBitmapFormat();
}

std::vector<TOffset> OffsetsOfValue(const TLinearBitmap& element, uint8_t value) {
  CheckIndexed8(element);
  std::vector<TOffset> offsets;
  // A 3 x 3 element has its origin at (1, 1), giving offsets -1 to 1; a width of 4 gives origin 2,
  // so the x offsets run -2 to 1.
  const int32_t originX = element.Width() / 2, originY = element.Height() / 2;
  for (int32_t y = 0; y < element.Height(); ++y)
    for (int32_t x = 0; x < element.Width(); ++x)
      if (element.Row(y)[x] == value) offsets.push_back({x - originX, y - originY});
  return offsets;
}

bool Inside(const TLinearBitmap& image, int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && x < image.Width() && y < image.Height();
}

// Writes Result (same size, Indexed8) into dest or over the bitmap, with the bitmap's palette.
void Deliver(TLinearBitmap& bitmap, const TLinearBitmap& result, TLinearBitmap* dest) {
  // A dest equal to &bitmap is handled as in-place work.
  TLinearBitmap& target = dest ? *dest : bitmap;
  if (&target != &bitmap) {
    // A separate dest is reallocated to the bitmap's size and gets a copy of its palette.
    target.Allocate(bitmap.Width(), bitmap.Height(), TPixelFormat::Indexed8);
    std::copy(bitmap.Palette(), bitmap.Palette() + kPaletteEntryCount, target.Palette());
  }
  for (int32_t y = 0; y < bitmap.Height(); ++y)
    std::memcpy(target.Row(y), result.Row(y), static_cast<size_t>(bitmap.Width()));
}

}  // namespace

void BinaryErode(TLinearBitmap& bitmap, const TLinearBitmap& element, uint8_t value, TLinearBitmap* dest) {
  CheckIndexed8(bitmap);
  const std::vector<TOffset> offsets = OffsetsOfValue(element, value);
  // The element is checked even for an empty bitmap, which then returns without touching dest.
  if (!bitmap.HasImage()) return;
  // The complement: value 255 pairs with 0, and value 200 with 55.
  const uint8_t other = static_cast<uint8_t>(~value);
  TLinearBitmap result(bitmap.Width(), bitmap.Height(), TPixelFormat::Indexed8);
  for (int32_t y = 0; y < bitmap.Height(); ++y)
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      // Offsets that land outside the image count as matching; an element without any pixel of
      // value gives no offsets, so all_of is true everywhere and every pixel becomes value.
      const bool kept = std::all_of(offsets.begin(), offsets.end(), [&](const TOffset& o) {
        return !Inside(bitmap, x + o.dx, y + o.dy) || bitmap.Row(y + o.dy)[x + o.dx] == value;
      });
      result.Row(y)[x] = kept ? value : other;
    }
  Deliver(bitmap, result, dest);
}

void BinaryDilate(TLinearBitmap& bitmap, const TLinearBitmap& element, uint8_t value, TLinearBitmap* dest) {
  CheckIndexed8(bitmap);
  const std::vector<TOffset> offsets = OffsetsOfValue(element, value);
  if (!bitmap.HasImage()) return;
  TLinearBitmap result(bitmap.Width(), bitmap.Height(), TPixelFormat::Indexed8);
  // Every pixel that no stamp reaches ends as the complement, whatever its original value was.
  result.Fill(static_cast<uint8_t>(~value));
  for (int32_t y = 0; y < bitmap.Height(); ++y)
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      if (bitmap.Row(y)[x] != value) continue;
      for (const TOffset& o : offsets)
        if (Inside(bitmap, x + o.dx, y + o.dy)) result.Row(y + o.dy)[x + o.dx] = value;
    }
  Deliver(bitmap, result, dest);
}

void GrowOnePixel(TLinearBitmap& bitmap, TLinearBitmap* dest) {
  CheckIndexed8(bitmap);
  if (!bitmap.HasImage()) return;
  // The result starts as a copy, so non-zero pixels keep their values. Tests read only the bitmap,
  // so newly grown pixels do not spread further in the same call.
  TLinearBitmap result(bitmap);
  constexpr TOffset kNeighbours[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (int32_t y = 0; y < bitmap.Height(); ++y)
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      // Only zero pixels can change; four-neighbours outside the image are skipped.
      if (bitmap.Row(y)[x] != 0) continue;
      for (const TOffset& o : kNeighbours)
        if (Inside(bitmap, x + o.dx, y + o.dy) && bitmap.Row(y + o.dy)[x + o.dx] != 0) {
          result.Row(y)[x] = 255;
          break;
        }
    }
  Deliver(bitmap, result, dest);
}

}  // namespace pixtrel
