/*
 * Element helpers, canvas resizing and conversions of TFloatMap. ResizeCanvas fills a map of the
 * new size, copies the old elements into it with PlaceMap and then takes over its buffer, so the
 * old data is read before this map changes. Assign picks the conversion by the source's dynamic
 * type and hands any other type to TBaseFloatMap.
 */
#include "maps/FloatMap.h"

#include <algorithm>
#include <cstring>

#include "base/Arithmetic.h"
#include "image/LinearBitmap.h"
#include "maps/BitmapSamples.h"
#include "maps/ComplexMap.h"
#include "maps/FloatMap32.h"
#include "maps/GrayBitmapOutput.h"

namespace pixtrel {

double TFloatMap::GetValueClamped(int32_t x, int32_t y) const noexcept {
  // Example: on a width-10 map, X = -3 reads column 0 and X = 12 reads column 9.
  x = std::clamp(x, 0, Width() - 1);
  y = std::clamp(y, 0, Height() - 1);
  return ElementAt(x, y);
}

void TFloatMap::Fill(double value) noexcept { std::fill_n(Elements(), Count(), value); }

void TFloatMap::MinMax(double& min, double& max) const noexcept {
  min = 1.7e308;
  max = -1.7e308;
  const double* values = Elements();
  for (int32_t i = 0; i < Count(); ++i) {
    // A NaN element fails both comparisons and never becomes min or max.
    if (values[i] < min) min = values[i];
    if (values[i] > max) max = values[i];
  }
}

void TFloatMap::FromComplex(const TComplexMap& map, int32_t part) {
  SetSize(map.Width(), map.Height());
  const TComplex* source = map.Elements();
  double* dest = Elements();
  for (int32_t i = 0; i < Count(); ++i) dest[i] = ComplexPart(source[i], part);
}

void TFloatMap::ResizeCanvas(int32_t newWidth, int32_t newHeight, double fillValue, int32_t rowOffset,
                             int32_t columnOffset) {
  if (newWidth <= 0 || newHeight <= 0) {
    Clear();
    return;
  }
  // The same size with no offsets keeps the map unchanged; FillValue is then unused.
  if (newWidth == Width() && newHeight == Height() && rowOffset == 0 && columnOffset == 0) return;
  TFloatMap resized(newWidth, newHeight);
  resized.Fill(fillValue);
  resized.PlaceMap(*this, columnOffset, rowOffset);
  MoveFrom(resized);
}

void TFloatMap::PlaceMap(const TFloatMap& map, int32_t left, int32_t top) noexcept {
  // The bounds are computed in 64 bits so Left plus the source width cannot overflow. Example:
  // Left -2, source width 5 and target width 4 give firstX 0 and lastX 3, which copies source
  // columns 2 ... 4 to 0 ... 2.
  const int64_t firstX = std::max<int64_t>(0, left);
  const int64_t lastX = std::min<int64_t>(Width(), int64_t{left} + map.Width());
  const int64_t firstY = std::max<int64_t>(0, top);
  const int64_t lastY = std::min<int64_t>(Height(), int64_t{top} + map.Height());
  if (firstX >= lastX || firstY >= lastY) return;
  for (int64_t y = firstY; y < lastY; ++y) {
    const double* source = map.RowAt(static_cast<int32_t>(y - top)) + (firstX - left);
    std::memmove(RowAt(static_cast<int32_t>(y)) + firstX, source, static_cast<size_t>(lastX - firstX) * sizeof(double));
  }
}

void TFloatMap::Assign(const TAssignObject& source) {
  if (&source == this) return;
  if (auto* map = dynamic_cast<const TFloatMap*>(&source)) {
    SetSize(map->Width(), map->Height());
    if (Size() > 0) std::memcpy(Elements(), map->Elements(), static_cast<size_t>(Size()));
  } else if (auto* singles = dynamic_cast<const TFloatMap32*>(&source)) {
    SetSize(singles->Width(), singles->Height());
    std::copy_n(singles->Elements(), Count(), Elements());
  } else if (auto* complex = dynamic_cast<const TComplexMap*>(&source)) {
    FromComplex(*complex, kPartReal);
  } else if (auto* bitmap = dynamic_cast<const TLinearBitmap*>(&source)) {
    // The format check runs before the map is resized.
    CheckSampleFormat(*bitmap);
    SetSize(bitmap->Width(), bitmap->Height());
    for (int32_t y = 0; y < Height(); ++y) ReadSampleRow(*bitmap, y, RowAt(y));
  } else {
    TBaseFloatMap::Assign(source);
  }
}

void TFloatMap::AssignTo(TAssignObject& dest) const {
  auto* bitmap = dynamic_cast<TLinearBitmap*>(&dest);
  if (!bitmap) {
    TBaseFloatMap::AssignTo(dest);
    return;
  }
  // Rounds and stores through the same helper as TFloatMap32::AssignTo.
  StoreRoundedGray(Elements(), Width(), Height(), *bitmap);
}

}  // namespace pixtrel
