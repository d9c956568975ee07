/*
 * Turns source positions into fixed-point samples, then builds and applies the per-pixel table of
 * TBitmapTransformLookup. SampleRow asks the subclass's InverseTransform for each destination
 * pixel of a row and converts the result with SamplePosition. BuildTable runs SampleRow for every
 * row across the cores and packs column and row into one offset. ApplyTable reads that table for a
 * packed 8-bit plane and blends each 2 x 2 neighbourhood with BlendSample.
 */
#include "processing/lens/BitmapTransformLookup.h"

#include <cmath>

#include "base/PixelRounding.h"
#include "base/multicore/MultiCoreProcessing.h"

namespace pixtrel {

namespace {

struct TAxisSample {
  int32_t base;
  int32_t fraction;
};

// Written so that a position that is not a number takes the first pixel.
TAxisSample AxisSample(double position, int32_t length) {
  if (!(position >= 0)) return {0, 0};
  // At or past the last pixel the base steps back to length - 2 with fraction 256. This keeps p[1]
  // and p[sourceWidth_] inside the source, and the blend then takes the last pixel in full: with
  // length 100, position 99.7 gives {98, 256}.
  if (position >= length - 1) return {length - 2, 256};
  const double base = std::floor(position);
  // For example, 3.3 gives base 3 and fraction round(0.3 x 256) = round(76.8) = 77.
  return {static_cast<int32_t>(base), static_cast<int32_t>(RoundHalfEvenNonNegative((position - base) * 256))};
}

}  // namespace

TSamplePosition SamplePosition(double sx, double sy, int32_t sourceWidth, int32_t sourceHeight) {
  const TAxisSample column = AxisSample(sx, sourceWidth), row = AxisSample(sy, sourceHeight);
  return {column.base, row.base, column.fraction, row.fraction};
}

TBitmapTransformLookup::TBitmapTransformLookup(int32_t sourceWidth, int32_t sourceHeight, int32_t destWidth,
                                               int32_t destHeight)
    : sourceWidth_(sourceWidth), sourceHeight_(sourceHeight), destWidth_(destWidth), destHeight_(destHeight) {}

void TBitmapTransformLookup::SampleRow(int32_t y, std::vector<TSamplePosition>& positions) const {
  positions.resize(static_cast<size_t>(destWidth_));
  for (int32_t x = 0; x < destWidth_; ++x) {
    const TPointD source = InverseTransform({static_cast<double>(x), static_cast<double>(y)});
    positions[static_cast<size_t>(x)] = SamplePosition(source.x, source.y, sourceWidth_, sourceHeight_);
  }
}

void TBitmapTransformLookup::BuildTable() {
  sampleTable_.assign(static_cast<size_t>(destWidth_) * static_cast<size_t>(destHeight_), {});
  // Each row writes only its own slice of the table, and positions is per thread, so the rows need
  // no locking.
  ParallelFor(0, destHeight_ - 1, [&](int32_t y) {
    thread_local std::vector<TSamplePosition> positions;
    SampleRow(y, positions);
    TSampleEntry* entries = sampleTable_.data() + static_cast<size_t>(y) * static_cast<size_t>(destWidth_);
    for (int32_t x = 0; x < destWidth_; ++x) {
      const TSamplePosition& p = positions[static_cast<size_t>(x)];
      entries[x] = {p.column + p.row * sourceWidth_, p.fracX, p.fracY};
    }
  });
}

void TBitmapTransformLookup::ApplyTable(const uint8_t* source, TLinearBitmap& dest) const {
  dest.Allocate(destWidth_, destHeight_, TPixelFormat::Indexed8);
  const size_t width = static_cast<size_t>(destWidth_);
  for (int32_t y = 0; y < destHeight_; ++y) {
    const TSampleEntry* entries = sampleTable_.data() + static_cast<size_t>(y) * width;
    uint8_t* out = dest.Row(y);
    for (size_t x = 0; x < width; ++x) {
      const TSampleEntry& e = entries[x];
      const uint8_t* p = source + e.base;
      out[x] = BlendSample(p[0], p[1], p[sourceWidth_], p[sourceWidth_ + 1], static_cast<uint32_t>(e.fracX),
                           static_cast<uint32_t>(e.fracY));
    }
  }
}

}  // namespace pixtrel
