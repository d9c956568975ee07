/*
 * Element-wise arithmetic, byte rendering and conversions of TFloatMap32, all in single precision.
 * The two-map operations walk both maps by flat index over this map's Count, so the other map must
 * hold at least as many elements. Saving and loading go through a temporary TFloatMap carrying
 * this map's FileFormat, so the double map does all the file handling.
 */
#include "maps/FloatMap32.h"

#include <algorithm>
#include <cstring>

#include "base/Arithmetic.h"
#include "image/LinearBitmap.h"
#include "maps/FloatMap.h"
#include "maps/GrayBitmapOutput.h"

namespace pixtrel {

void TFloatMap32::ToBitmapRange(TLinearBitmap& bitmap, float max, float min) const {
  if (Empty()) {
    bitmap.Release();
    return;
  }
  bitmap.Allocate(Width(), Height(), TPixelFormat::Indexed8);
  // With Max == Min the scale is infinite but never used, since no v lies strictly between them.
  // Example: Max 1, Min 0 and v 0.5 give 127.5, which nearbyint rounds to 128 in the default
  // rounding mode.
  const float scale = 255.0f / (max - min);
  for (int32_t y = 0; y < Height(); ++y) {
    const float* values = RowAt(y);
    uint8_t* row = bitmap.Row(y);
    for (int32_t x = 0; x < Width(); ++x) {
      const float v = values[x];
      if (v >= max)
        row[x] = 255;
      else if (v > min)
        row[x] = ClampByte(static_cast<double>(std::nearbyint(scale * (v - min))));
      else
        row[x] = 0;
    }
  }
}

void TFloatMap32::Multiply(float factor) noexcept {
  if (factor == 0) {
    // Clearing rather than multiplying also turns NaN and infinite elements into zero.
    ClearElements();
    return;
  }
  for (int32_t i = 0; i < Count(); ++i) Elements()[i] *= factor;
}

void TFloatMap32::SubtractFrom(float value) noexcept {
  for (int32_t i = 0; i < Count(); ++i) Elements()[i] = value - Elements()[i];
}

void TFloatMap32::Clamp(float max, float min) noexcept {
  for (int32_t i = 0; i < Count(); ++i) {
    float& v = Elements()[i];
    // With Min > Max every element ends at Max, because the upper test runs last.
    if (v < min) v = min;
    if (v > max) v = max;
  }
}

void TFloatMap32::Add(const TFloatMap32& map) noexcept {
  for (int32_t i = 0; i < Count(); ++i) Elements()[i] += map.Elements()[i];
}

void TFloatMap32::MinWith(const TFloatMap32& map) noexcept {
  for (int32_t i = 0; i < Count(); ++i) Elements()[i] = std::min(Elements()[i], map.Elements()[i]);
}

void TFloatMap32::MaxWith(const TFloatMap32& map) noexcept {
  for (int32_t i = 0; i < Count(); ++i) Elements()[i] = std::max(Elements()[i], map.Elements()[i]);
}

void TFloatMap32::Transpose() {
  // The constructor takes the width first, so the copy has Height columns and Width rows, and
  // ElementAt(y, x) writes its column y.
  TFloatMap32 transposed(Height(), Width());
  for (int32_t y = 0; y < Height(); ++y)
    for (int32_t x = 0; x < Width(); ++x) transposed.ElementAt(y, x) = ElementAt(x, y);
  MoveFrom(transposed);
}

float TFloatMap32::Mean() const noexcept {
  if (Count() == 0) return 0;
  float sum = 0;
  for (int32_t i = 0; i < Count(); ++i) sum += Elements()[i];
  return sum / static_cast<float>(Count());
}

void TFloatMap32::Assign(const TAssignObject& source) {
  if (&source == this) return;
  if (auto* doubles = dynamic_cast<const TFloatMap*>(&source)) {
    SetSize(doubles->Width(), doubles->Height());
    for (int32_t i = 0; i < Count(); ++i) Elements()[i] = static_cast<float>(doubles->Elements()[i]);
  } else if (auto* singles = dynamic_cast<const TFloatMap32*>(&source)) {
    SetSize(singles->Width(), singles->Height());
    if (Size() > 0) std::memcpy(Elements(), singles->Elements(), static_cast<size_t>(Size()));
  } else if (auto* bitmap = dynamic_cast<const TLinearBitmap*>(&source)) {
    SetSize(bitmap->Width(), bitmap->Height());
    // Each byte of the row becomes one float from 0 to 255.
    for (int32_t y = 0; y < Height(); ++y) std::copy_n(bitmap->Row(y), Width(), RowAt(y));
  } else {
    TBaseFloatMap::Assign(source);
  }
}

void TFloatMap32::AssignTo(TAssignObject& dest) const {
  auto* bitmap = dynamic_cast<TLinearBitmap*>(&dest);
  if (!bitmap) {
    TBaseFloatMap::AssignTo(dest);
    return;
  }
  StoreRoundedGray(Elements(), Width(), Height(), *bitmap);
}

void TFloatMap32::SaveToStream(TBaseStream& stream) {
  TFloatMap doubles;
  doubles.Assign(*this);
  doubles.SetFileFormat(FileFormat());
  doubles.SaveToStream(stream);
}

void TFloatMap32::LoadFromStream(TBaseStream& stream) {
  TFloatMap doubles;
  doubles.SetFileFormat(FileFormat());
  doubles.LoadFromStream(stream);
  // Assign narrows the loaded doubles to floats.
  Assign(doubles);
}

}  // namespace pixtrel
