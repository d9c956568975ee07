#pragma once
// A geometric transform of points and the per-pixel resampling table built from it: each
// destination pixel records the top-left source pixel of the 2 x 2 neighbourhood it falls in and
// its position inside in 1/256 units, so that resampling a plane is two table reads and integer
// arithmetic per pixel.
#include <cstdint>
#include <vector>

#include "image/LinearBitmap.h"
#include "processing/geometry/PointD.h"

namespace pixtrel {

// One destination pixel's source: Base = column + row x source width of the top-left neighbour,
// FracX and FracY its position towards the next column and row (0 .. 256).
struct TSampleEntry {
  int32_t base = 0;
  int32_t fracX = 0;
  int32_t fracY = 0;
};

// The same as column and row, for sources whose rows are not packed.
struct TSamplePosition {
  int32_t column = 0;
  int32_t row = 0;
  int32_t fracX = 0;
  int32_t fracY = 0;
};

// Where source position (SX, SY) is sampled: outside the source (and at a position that is not a
// number) it is clamped to the first or last column or row, the last taken with weight 256 on
// the second-to-last base. Sources need at least 2 x 2 pixels.
TSamplePosition SamplePosition(double sx, double sy, int32_t sourceWidth, int32_t sourceHeight);

// ((256 - fy)((256 - fx) p00 + fx p01) + fy((256 - fx) p10 + fx p11)) >> 16.
inline uint8_t BlendSample(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, uint32_t fracX, uint32_t fracY) {
  const uint32_t upper = (256 - fracX) * p00 + fracX * p01;
  const uint32_t lower = (256 - fracX) * p10 + fracX * p11;
  return static_cast<uint8_t>(((256 - fracY) * upper + fracY * lower) >> 16);
}

class TBitmapTransformLookup {
public:
  TBitmapTransformLookup(int32_t sourceWidth, int32_t sourceHeight, int32_t destWidth, int32_t destHeight);
  virtual ~TBitmapTransformLookup() = default;
  TBitmapTransformLookup(const TBitmapTransformLookup&) = default;
  TBitmapTransformLookup& operator=(const TBitmapTransformLookup&) = default;
  TBitmapTransformLookup(TBitmapTransformLookup&&) = default;
  TBitmapTransformLookup& operator=(TBitmapTransformLookup&&) = default;

  virtual TPointD Transform(TPointD point) const = 0;
  virtual TPointD InverseTransform(TPointD point) const = 0;

  // The sample positions of destination row Y, columns 0 .. DestWidth - 1, into Positions.
  virtual void SampleRow(int32_t y, std::vector<TSamplePosition>& positions) const;

  // Fills the table, destination rows over the cores.
  void BuildTable();
  // Resamples one packed 8-bit plane of SourceWidth x SourceHeight bytes into Dest (allocated
  // Indexed8 DestWidth x DestHeight). BuildTable first.
  void ApplyTable(const uint8_t* source, TLinearBitmap& dest) const;

  const std::vector<TSampleEntry>& SampleTable() const { return sampleTable_; }
  int32_t SourceWidth() const { return sourceWidth_; }
  int32_t SourceHeight() const { return sourceHeight_; }
  int32_t DestWidth() const { return destWidth_; }
  int32_t DestHeight() const { return destHeight_; }

private:
  std::vector<TSampleEntry> sampleTable_;
  int32_t sourceWidth_;
  int32_t sourceHeight_;
  int32_t destWidth_;
  int32_t destHeight_;
};

}  // namespace pixtrel
