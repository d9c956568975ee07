// The two-dimensional Fourier transform of complex maps: the rows, then the columns
// (FourierColumns.cpp), each pass split over the cores, optionally centred by a quadrant swap.
#include <algorithm>
#include <atomic>
#include <vector>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"
#include "image/ProgressUpdate.h"
#include "maps/ComplexMap.h"
#include "maps/Fourier.h"
#include "maps/FourierColumns.h"

namespace pixtrel {

namespace {

// Raises kFFTSizeMessage unless Width is a power of two of at least 2 and Height a power of two.
void CheckFourierSize(int32_t width, int32_t height) {
  if (Log2Exact(width) < 1 || Log2Exact(height) < 0) throw Exception(kFFTSizeMessage);
}

void ReportRowProgress(int32_t y, int32_t height) {
  if (height > 1) ProgressUpdate(static_cast<int32_t>(int64_t{y} * 50 / (height - 1)));
}

// Every row transformed in place (bit-reversal by swapping pairs), rows split over the cores.
// Each row is transformed the same way on any thread, so the result does not depend on the split.
void TransformRows(TComplexMap& map, double angle) {
  const TFFTPlan plan(map.Width(), angle);
  std::atomic<int32_t> rowsDone{0};
  ParallelFor(
      0, map.Height() - 1,
      [&](int32_t y) {
        TComplex* row = map.RowAt(y);
        for (int32_t x = 0; x < map.Width(); ++x) {
          const int32_t partner = plan.Reversed(x);
          if (x < partner) std::swap(row[x], row[partner]);
        }
        plan.Execute(row, 1);
        ReportRowProgress(rowsDone.fetch_add(1), map.Height());
      },
      16);
}

}  // namespace

void TComplexMap::FFT2D(bool shift, double angle) {
  if (Empty()) return;
  CheckFourierSize(Width(), Height());
  if (angle > 0) Scale(1.0 / (static_cast<double>(Width()) * Height()));
  if (shift && angle < 0) QuadrantSwap();
  TransformRows(*this, angle);
  FFTColumns(*this, angle);
  if (shift && angle > 0) QuadrantSwap();
}

void TComplexMap::FFTFromBitmap(const TLinearBitmap& bitmap, bool shift) {
  if (!bitmap.HasImage() || bitmap.PixelFormat() != TPixelFormat::Indexed8) RaiseUnsupportedPixelFormat();
  CheckFourierSize(bitmap.Width(), bitmap.Height());
  SetSize(bitmap.Width(), bitmap.Height());
  const double factor = 1.0 / (static_cast<double>(Width()) * Height());
  const TFFTPlan plan(Width(), kFourierForward);
  for (int32_t y = 0; y < Height(); ++y) {
    TComplex* row = RowAt(y);
    const uint8_t* pixels = bitmap.Row(y);
    for (int32_t x = 0; x < Width(); ++x) row[plan.Reversed(x)] = {pixels[x] * factor, 0.0};
    plan.Execute(row, 1);
    ReportRowProgress(y, Height());
  }
  FFTColumns(*this, kFourierForward);
  if (shift) QuadrantSwap();
}

void TComplexMap::QuadrantSwap() {
  const int32_t halfWidth = Width() / 2;
  const int32_t halfHeight = Height() / 2;
  std::vector<TComplex> copy(static_cast<size_t>(Width()));
  for (int32_t y = 0; y < Height(); ++y) {
    TComplex* row = RowAt(y);
    std::copy_n(row, Width(), copy.begin());
    // First half and last half change places (the middle element of an odd row stays).
    std::copy_n(copy.begin() + (Width() - halfWidth), halfWidth, row);
    std::copy_n(copy.begin(), halfWidth, row + (Width() - halfWidth));
  }
  for (int32_t y = 0; y < halfHeight; ++y) std::swap_ranges(RowAt(y), RowAt(y) + Width(), RowAt(y + halfHeight));
}

}  // namespace pixtrel
