#pragma once
// TFloatMap32: a map of single-precision floats for the processing algorithms' intermediate data.
// Saved as doubles (through a TFloatMap).
#include <cstdint>

#include "maps/BaseFloatMap.h"

namespace pixtrel {

class TLinearBitmap;

class TFloatMap32 : public TBaseFloatMap {
public:
  TFloatMap32() = default;
  TFloatMap32(int32_t width, int32_t height) { SetSize(width, height); }
  TFloatMap32(const TFloatMap32& source) : TBaseFloatMap() { Assign(source); }
  TFloatMap32& operator=(const TFloatMap32& source) {
    Assign(source);
    return *this;
  }

  int32_t ElementSize() const noexcept override { return 4; }
  const char* ClassName() const noexcept override { return "TFloatMap32"; }

  float* Elements() noexcept { return reinterpret_cast<float*>(Bytes()); }
  const float* Elements() const noexcept { return reinterpret_cast<const float*>(Bytes()); }
  float* RowAt(int32_t y) noexcept { return Elements() + static_cast<int64_t>(y) * Width(); }
  const float* RowAt(int32_t y) const noexcept { return Elements() + static_cast<int64_t>(y) * Width(); }
  float& ElementAt(int32_t x, int32_t y) noexcept { return RowAt(y)[x]; }
  float ElementAt(int32_t x, int32_t y) const noexcept { return RowAt(y)[x]; }
  void MoveFrom(TFloatMap32& other) noexcept { TakeBufferFrom(other); }

  // Indexed8 of the map's size: v >= Max gives 255, v > Min round(s (v - Min)) with
  // s = 255 / (Max - Min) in single precision, else 0.
  void ToBitmapRange(TLinearBitmap& bitmap, float max, float min) const;
  void Multiply(float factor) noexcept;     // factor 0 sets all to zero
  void SubtractFrom(float value) noexcept;  // element := Value - element
  void Clamp(float max, float min) noexcept;
  // Element-wise with a map of the same size.
  void Add(const TFloatMap32& map) noexcept;
  void MinWith(const TFloatMap32& map) noexcept;
  void MaxWith(const TFloatMap32& map) noexcept;
  // Element (x, y) becomes (y, x); the sizes are exchanged.
  void Transpose();
  // Sum in single precision divided by Count; 0 when empty.
  float Mean() const noexcept;

  // From TFloatMap (converted), TFloatMap32, TLinearBitmap (the first Width x Height bytes of
  // each row as 0 ... 255; callers pass 8-bit bitmaps).
  void Assign(const TAssignObject& source) override;
  // To TLinearBitmap: Indexed8, grey palette; >= 255 gives 255, <= 0 or NaN 0, else rounded.
  void AssignTo(TAssignObject& dest) const override;
  // Through a temporary TFloatMap with the same FileFormat (so single maps are stored as doubles
  // and read back from any map file).
  void SaveToStream(TBaseStream& stream) override;
  void LoadFromStream(TBaseStream& stream) override;
};

}  // namespace pixtrel
