/*
 * Element operations and conversions of complex maps. New contents come from SetSize followed by a
 * full fill, because SetSize leaves the buffer uncleared. ResizeCanvas instead builds a second map
 * and moves its buffer in. Assign picks the source's type by dynamic_cast.
 */
#include "maps/ComplexMap.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/Exceptions.h"
#include "image/LinearBitmap.h"
#include "maps/BitmapSamples.h"
#include "maps/FloatMap.h"

namespace pixtrel {

void TComplexMap::Scale(double factor) noexcept {
  TComplex* values = Elements();
  for (int32_t i = 0; i < Count(); ++i) {
    values[i].re *= factor;
    values[i].im *= factor;
  }
}

bool TComplexMap::IsReal() const noexcept {
  const TComplex* values = Elements();
  for (int32_t i = 0; i < Count(); ++i)
    if (values[i].im != 0.0) return false;
  return true;
}

void TComplexMap::FromBitmaps(const TLinearBitmap& real, const TLinearBitmap* imaginary, double offset) {
  // All checks run before SetSize, so a refused pair leaves the map as it was.
  CheckSampleFormat(real);
  if (imaginary) {
    CheckSampleFormat(*imaginary);
    if (imaginary->PixelFormat() != real.PixelFormat()) throw ELinearBitmap("Invalid pixel format");
    if (real.PixelFormat() == TPixelFormat::Bgr24) RaiseUnsupportedPixelFormat();
    if (imaginary->Width() != real.Width() || imaginary->Height() != real.Height()) RaiseInvalidBitmapSize();
  }
  SetSize(real.Width(), real.Height());
  std::vector<double> samples(static_cast<size_t>(Width()));
  for (int32_t y = 0; y < Height(); ++y) {
    TComplex* row = RowAt(y);
    ReadSampleRow(real, y, samples.data());
    // Imaginary parts start at 0 and are overwritten below when Imaginary is given; an offset of
    // -128 turns sample 200 into 72.
    for (int32_t x = 0; x < Width(); ++x) row[x] = {offset + samples[x], 0.0};
    if (!imaginary) continue;
    ReadSampleRow(*imaginary, y, samples.data());
    for (int32_t x = 0; x < Width(); ++x) row[x].im = offset + samples[x];
  }
}

void TComplexMap::ResizeCanvas(int32_t newWidth, int32_t newHeight, int32_t rowOffset, int32_t columnOffset) {
  if (newWidth <= 0 || newHeight <= 0) {
    Clear();
    return;
  }
  if (newWidth == Width() && newHeight == Height() && rowOffset == 0 && columnOffset == 0) return;
  TComplexMap resized(newWidth, newHeight);
  // SetSize leaves the new buffer uncleared, so the zero fill must be explicit.
  resized.ClearElements();
  // Old element (x, y) lands at (x + columnOffset, y + rowOffset), and 64-bit sums keep offset +
  // size from overflowing. For example, old width 4, new width 6 and columnOffset -1 copy old
  // columns 1..3 to 0..2.
  const int64_t firstX = std::max<int64_t>(0, columnOffset);
  const int64_t lastX = std::min<int64_t>(newWidth, int64_t{columnOffset} + Width());
  const int64_t firstY = std::max<int64_t>(0, rowOffset);
  const int64_t lastY = std::min<int64_t>(newHeight, int64_t{rowOffset} + Height());
  // The x test skips every row when the old map lies wholly left or right of the canvas.
  for (int64_t y = firstY; y < lastY && firstX < lastX; ++y) {
    std::memcpy(resized.RowAt(static_cast<int32_t>(y)) + firstX,
                RowAt(static_cast<int32_t>(y - rowOffset)) + (firstX - columnOffset),
                static_cast<size_t>(lastX - firstX) * sizeof(TComplex));
  }
  MoveFrom(resized);
}

void TComplexMap::Assign(const TAssignObject& source) {
  if (&source == this) return;
  if (auto* map = dynamic_cast<const TComplexMap*>(&source)) {
    SetSize(map->Width(), map->Height());
    // Size is 0 for an empty source, whose buffer is then not read.
    if (Size() > 0) std::memcpy(Elements(), map->Elements(), static_cast<size_t>(Size()));
  } else if (auto* floats = dynamic_cast<const TFloatMap*>(&source)) {
    SetSize(floats->Width(), floats->Height());
    const double* values = floats->Elements();
    TComplex* dest = Elements();
    for (int32_t i = 0; i < Count(); ++i) dest[i] = {values[i], 0.0};
  } else if (auto* bitmap = dynamic_cast<const TLinearBitmap*>(&source)) {
    FromBitmaps(*bitmap, nullptr, 0.0);
  } else {
    TBaseFloatMap::Assign(source);
  }
}

void TComplexMap::AssignTo(TAssignObject& dest) const {
  if (auto* floats = dynamic_cast<TFloatMap*>(&dest)) {
    floats->FromComplex(*this, kPartReal);
    return;
  }
  TBaseFloatMap::AssignTo(dest);
}

}  // namespace pixtrel
