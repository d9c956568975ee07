/*
 * Builds a grey-scale morphological skeleton. Each round starts from a working copy of the image,
 * opens it (erode, then dilate the erosion), keeps what the opening removed in an accumulator by
 * per-pixel maximum, and continues on the eroded image. The helpers walk the first image's rows
 * and width, so every bitmap they compare must have that size. The loop stops when nothing is
 * above the original minimum, when erosion changes nothing, or at a round limit.
 */
#include "processing/morphology/Skeleton.h"

#include <algorithm>
#include <cstring>

#include "base/Exceptions.h"
#include "image/ProgressUpdate.h"
#include "processing/morphology/GrayMorphology.h"

namespace pixtrel {

namespace {

uint8_t SmallestValue(const TLinearBitmap& image) {
  uint8_t smallest = 255;
  for (int32_t y = 0; y < image.Height(); ++y) {
    const uint8_t* row = image.Row(y);
    smallest = std::min(smallest, *std::min_element(row, row + image.Width()));
  }
  return smallest;
}

bool AnyAbove(const TLinearBitmap& image, uint8_t value) {
  for (int32_t y = 0; y < image.Height(); ++y) {
    const uint8_t* row = image.Row(y);
    if (std::any_of(row, row + image.Width(), [value](uint8_t v) { return v > value; })) return true;
  }
  return false;
}

bool SamePixels(const TLinearBitmap& a, const TLinearBitmap& b) {
  for (int32_t y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.Row(y), b.Row(y), static_cast<size_t>(a.Width())) != 0) return false;
  return true;
}

// skeleton = max(skeleton, max(image - opened, 0)).
void AddOpeningResidue(const TLinearBitmap& image, const TLinearBitmap& opened, TLinearBitmap& skeleton) {
  for (int32_t y = 0; y < image.Height(); ++y) {
    const uint8_t* x = image.Row(y);
    const uint8_t* o = opened.Row(y);
    uint8_t* s = skeleton.Row(y);
    for (int32_t i = 0; i < image.Width(); ++i) {
      // Saturating difference. With image 200 and opening 150 the residue is 50, and a skeleton
      // value of 30 rises to 50. With image 100 and opening 120 the residue is 0, and the skeleton
      // keeps its value.
      const uint8_t residue = x[i] > o[i] ? static_cast<uint8_t>(x[i] - o[i]) : 0;
      s[i] = std::max(s[i], residue);
    }
  }
}

}  // namespace

void Skeletonize(TLinearBitmap& bitmap, const TLinearBitmap& element, int32_t originX, TLinearBitmap* dest,
                 int32_t originY) {
  if (bitmap.PixelFormat() != TPixelFormat::Indexed8) RaiseUnsupportedBitmapFormat();
  if (!bitmap.HasImage()) return;
  const uint8_t floor = SmallestValue(bitmap);
  // Each round of an element that holds its origin spreads the smallest value by at least one
  // pixel along the element's steps, so the cross needs up to Width + Height - 2 rounds.
  const int64_t maxRounds = int64_t{bitmap.Width()} + bitmap.Height();
  TLinearBitmap x(bitmap), eroded, opened;
  TLinearBitmap skeleton(bitmap.Width(), bitmap.Height(), TPixelFormat::Indexed8);
  skeleton.Fill(0);
  for (int32_t round = 1;; ++round) {
    Erode(x, element, originX, &eroded, originY);
    Dilate(eroded, element, originX, &opened, originY);
    AddOpeningResidue(x, opened, skeleton);
    // This is compared before the swap, while X still holds the image this round eroded. An
    // element that erodes nothing is caught here instead of repeating.
    const bool changed = !SamePixels(x, eroded);
    std::swap(x, eroded);
    ProgressUpdate(-round);
    if (!AnyAbove(x, floor) || !changed || round >= maxRounds) break;
  }
  // With no Dest the result replaces Bitmap in place. Otherwise Bitmap stays as it was, and Dest
  // takes its size and palette.
  TLinearBitmap& target = dest ? *dest : bitmap;
  if (&target != &bitmap) {
    target.Allocate(bitmap.Width(), bitmap.Height(), TPixelFormat::Indexed8);
    std::copy(bitmap.Palette(), bitmap.Palette() + kPaletteEntryCount, target.Palette());
  }
  for (int32_t y = 0; y < bitmap.Height(); ++y)
    std::memcpy(target.Row(y), skeleton.Row(y), static_cast<size_t>(bitmap.Width()));
}

}  // namespace pixtrel
