#pragma once
// TComplexMap: a map of complex numbers (TComplex: real then imaginary double). The Fourier
// transforms work on it; it also holds the statistics map and the distance transform.
#include <cstdint>

#include "maps/BaseFloatMap.h"
#include "maps/Complex.h"

namespace pixtrel {

class TLinearBitmap;
class TFloatMap;

// Scales of TComplexMap::ToBitmap.
enum TComplexRenderScale : int32_t {
  kScaleLinear = 0,
  kScaleSquareRoot = 1,
  kScaleLinear16 = 2,
  kScaleLogarithmic = 3,
};

class TComplexMap : public TBaseFloatMap {
public:
  TComplexMap() = default;
  TComplexMap(int32_t width, int32_t height) { SetSize(width, height); }
  TComplexMap(const TComplexMap& source) : TBaseFloatMap() { Assign(source); }
  TComplexMap& operator=(const TComplexMap& source) {
    Assign(source);
    return *this;
  }

  int32_t ElementSize() const noexcept override { return 16; }
  const char* ClassName() const noexcept override { return "TComplexMap"; }

  TComplex* Elements() noexcept { return reinterpret_cast<TComplex*>(Bytes()); }
  const TComplex* Elements() const noexcept { return reinterpret_cast<const TComplex*>(Bytes()); }
  TComplex* RowAt(int32_t y) noexcept { return Elements() + static_cast<int64_t>(y) * Width(); }
  const TComplex* RowAt(int32_t y) const noexcept { return Elements() + static_cast<int64_t>(y) * Width(); }
  TComplex& ElementAt(int32_t x, int32_t y) noexcept { return RowAt(y)[x]; }
  const TComplex& ElementAt(int32_t x, int32_t y) const noexcept { return RowAt(y)[x]; }

  // Both parts of every element times Factor.
  void Scale(double factor) noexcept;
  // True when every imaginary part is zero (also for an empty map).
  bool IsReal() const noexcept;
  // Sized like Real. Real (and Imaginary, when not null) must be Indexed8, Gray16 or Bgr24
  // ("Unsupported pixel format"); with Imaginary both must have one format ("Invalid pixel
  // format") and one size ("Invalid bitmap size"), and Bgr24 pairs are refused. Each part is
  // Offset + the sample value; without Imaginary the imaginary parts are zero.
  void FromBitmaps(const TLinearBitmap& real, const TLinearBitmap* imaginary, double offset);
  // Renders Part (TComplexPart) into an Indexed8 bitmap (caller sets the palette) with Scale
  // (TComplexRenderScale). Max < Min, or the 16-bit scale, renders through TFloatMap::ToBitmap
  // with the map's own range.
  void ToBitmap(TLinearBitmap& bitmap, int32_t part, double max, double min, int32_t scale) const;
  // As TFloatMap::ResizeCanvas with zero fill.
  void ResizeCanvas(int32_t newWidth, int32_t newHeight, int32_t rowOffset, int32_t columnOffset);
  // Takes over Other's buffer; Other ends empty.
  void MoveFrom(TComplexMap& other) noexcept { TakeBufferFrom(other); }

  // Mean (real part) and standard deviation (imaginary part) of the 8-bit samples in a
  // WindowSize x WindowSize window around each pixel, clipped to the image; an all-black window
  // gives 0. See StatisticsMap.cpp.
  void StatisticsMap(const TLinearBitmap& bitmap, int32_t windowSize);
  // For each pixel equal to Background, the vector (dx, dy) to the nearest other pixel.
  void DistanceTransform(const TLinearBitmap& bitmap, uint8_t background);

  // Two-dimensional Fourier transform in place (Fourier2D.cpp). Angle > 0 is the forward
  // transform, exp(+i 2 pi k m / N) divided by Width x Height; Angle < 0 the inverse. Shift
  // centres the zero frequency. Sizes must be powers of two (width at least 2).
  void FFT2D(bool shift, double angle);
  // Forward transform of an Indexed8 image into this map.
  void FFTFromBitmap(const TLinearBitmap& bitmap, bool shift);
  // Exchanges the left and right halves of every row, then the top and bottom halves.
  void QuadrantSwap();

  // From TComplexMap, TFloatMap (imaginary parts zero), TLinearBitmap (FromBitmaps(_, none, 0)).
  void Assign(const TAssignObject& source) override;
  // To TFloatMap: the real parts.
  void AssignTo(TAssignObject& dest) const override;

  // Saving and loading in the format FileFormat selects (MapStreaming.cpp): own map format,
  // Matlab (read only) or text.
  void SaveToStream(TBaseStream& stream) override;
  void LoadFromStream(TBaseStream& stream) override;
};

}  // namespace pixtrel
