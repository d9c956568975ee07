#pragma once
// TFloatMap: a map of doubles. Also the base of the matrices.
#include <cstdint>

#include "maps/BaseFloatMap.h"

namespace pixtrel {

class TLinearBitmap;
class TComplexMap;

// Rendering modes of TFloatMap::ToBitmap.
enum TFloatRenderMode : int32_t { kRenderLinear = 0, kRenderSquareRoot = 1, kRenderLinear16 = 2 };

class TFloatMap : public TBaseFloatMap {
public:
  TFloatMap() = default;
  TFloatMap(int32_t width, int32_t height) { SetSize(width, height); }
  TFloatMap(const TFloatMap& source) : TBaseFloatMap() { Assign(source); }
  TFloatMap& operator=(const TFloatMap& source) {
    Assign(source);
    return *this;
  }

  int32_t ElementSize() const noexcept override { return 8; }
  const char* ClassName() const noexcept override { return "TFloatMap"; }

  double* Elements() noexcept { return reinterpret_cast<double*>(Bytes()); }
  const double* Elements() const noexcept { return reinterpret_cast<const double*>(Bytes()); }
  double* RowAt(int32_t y) noexcept { return Elements() + static_cast<int64_t>(y) * Width(); }
  const double* RowAt(int32_t y) const noexcept { return Elements() + static_cast<int64_t>(y) * Width(); }
  double& ElementAt(int32_t x, int32_t y) noexcept { return RowAt(y)[x]; }
  double ElementAt(int32_t x, int32_t y) const noexcept { return RowAt(y)[x]; }

  // The element after clamping X and Y into the map (edge replication).
  double GetValueClamped(int32_t x, int32_t y) const noexcept;
  void Fill(double value) noexcept;
  // Smallest and largest element; an empty map gives 1.7e308 and -1.7e308.
  void MinMax(double& min, double& max) const noexcept;
  // Sized like Map, each element its chosen part (TComplexPart).
  void FromComplex(const TComplexMap& map, int32_t part);
  // Renders into Bitmap: modes 0 (linear) and 1 (square root) give Indexed8 with the grey
  // palette, mode 2 Gray16. Min > Max takes the map's own range. An empty map empties Bitmap.
  void ToBitmap(TLinearBitmap& bitmap, int32_t mode, double max, double min) const;
  // New size with the old element (x, y) at (x + ColumnOffset, y + RowOffset), the rest
  // FillValue; a size below 1 clears the map.
  void ResizeCanvas(int32_t newWidth, int32_t newHeight, double fillValue, int32_t rowOffset, int32_t columnOffset);
  // Copies Map with its top-left element at (Left, Top), clipped to this map.
  void PlaceMap(const TFloatMap& map, int32_t left, int32_t top) noexcept;
  // Takes over Other's buffer; Other ends empty.
  void MoveFrom(TFloatMap& other) noexcept { TakeBufferFrom(other); }

  // Forward two-dimensional cosine transform of an 8-bit image (index bytes are the samples).
  void DCTFromBitmap(const TLinearBitmap& bitmap);
  // Two-dimensional orthonormal cosine transform in place, rows first: forward (DCT-II) or
  // inverse (DCT-III).
  void DCTRowsColumns(bool inverse);

  // From TFloatMap, TFloatMap32, TComplexMap (real parts) and TLinearBitmap (Indexed8 index, Gray16 value,
  // Bgr24 (2 red + 3 green + blue) / 6; other formats "Unsupported pixel format").
  void Assign(const TAssignObject& source) override;
  // To TLinearBitmap: Indexed8 with the grey palette, values rounded halves-to-even, clamped.
  void AssignTo(TAssignObject& dest) const override;

  // Saving and loading in the format FileFormat selects (MapStreaming.cpp): own map format,
  // Matlab (read only) or text.
  void SaveToStream(TBaseStream& stream) override;
  void LoadFromStream(TBaseStream& stream) override;
};

}  // namespace pixtrel
