/*
 * Blurs 8-bit planes by a per-pixel blur map. SetSize builds one kernel per amount, the setters
 * invalidate the cached map, and GetBlurMap rebuilds it under the lock from the mask and the focus
 * row. Each plane gets a horizontal pass; it is then transposed so the vertical pass can reuse the
 * same row code, and is transposed back. Execute filters Indexed8 directly and Bgr24 as three
 * planes in parallel, all sharing the blur map and the kernels.
 */
#include "processing/manipulation/FocusBlur.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/RowProgress.h"
#include "processing/color/ColorPlanes.h"
#include "processing/manipulation/ByteImage.h"

namespace pixtrel {

namespace {

// num / den rounded to the nearest integer, halves to even (num >= 0, den > 0).
int64_t DivideRounded(int64_t num, int64_t den) {
  const int64_t quotient = num / den, twiceRest = 2 * (num % den);
  // Example: 7 / 2 gives quotient 3 with twice the rest equal to 2, and 3 is odd, so the result is
  // 4; 5 / 2 stays 2.
  if (twiceRest > den || (twiceRest == den && (quotient & 1) != 0)) return quotient + 1;
  return quotient;
}

// The kernel of one amount over the offsets -(n - 1) ... n - 1: entry n - 1 + j is tap |j|.
std::vector<int32_t> MirroredKernel(int32_t amount, float size) {
  const double t = amount / 255.0;
  // When t * size rounds to 0 taps the kernel stays empty, so that amount does not blur at all.
  const int32_t taps = RoundToInt(t * size);
  if (taps <= 0) return {};
  const double width = t * t * size / 2;
  std::vector<int32_t> kernel(2 * static_cast<size_t>(taps) - 1);
  for (int32_t i = 0; i < taps; ++i) {
    const double r = i / width;
    // Example with amount 255 and size 10: t = 1, 10 taps and width 5, so tap 5 is round(256 e^-1)
    // = 94 and the kernel has 19 entries.
    kernel[taps - 1 + i] = kernel[taps - 1 - i] = RoundToInt(256 * std::exp(-(r * r)));
  }
  return kernel;
}

// Σ w and Σ w·sample with w = tap x amount, over Count neighbours. A weight is at most 256 x 255
// and a weighted sample below 2^24, so 128 of them fit a 32-bit sum: chunks of 128 run in 32-bit
// lanes (vectorised even at -O2; processors with AVX2 get a clone with twice the lanes) and are
// added up in 64 bits.
[[gnu::optimize("tree-vectorize", "vect-cost-model=dynamic"), gnu::target_clones("avx2", "default")]] void WeightedSums(
    const int32_t* __restrict taps, const uint8_t* __restrict amounts, const uint8_t* __restrict samples, int32_t count,
    int64_t& weightSum, int64_t& valueSum) {
  constexpr int32_t kChunk = 128;
  for (int32_t start = 0; start < count; start += kChunk) {
    const int32_t end = std::min(count, start + kChunk);
    int32_t weights = 0, values = 0;
    for (int32_t i = start; i < end; ++i) {
      // The neighbour's own amount scales its weight, so a sharp neighbour (amount 0) contributes
      // nothing.
      const int32_t weight = taps[i] * amounts[i];
      weights += weight;
      values += weight * samples[i];
    }
    weightSum += weights;
    valueSum += values;
  }
}

// The plane mirrored at its main diagonal, in tiles that stay in the cache.
TLinearBitmap TransposedPlane(const TLinearBitmap& plane) {
  constexpr int32_t kTile = 64;
  TLinearBitmap transposed(plane.Height(), plane.Width(), TPixelFormat::Indexed8);
  const int32_t tilesDown = (plane.Height() + kTile - 1) / kTile;
  ParallelFor(0, tilesDown - 1, [&](int32_t tile) {
    const int32_t y0 = tile * kTile, y1 = std::min(plane.Height(), y0 + kTile);
    for (int32_t x0 = 0; x0 < plane.Width(); x0 += kTile) {
      const int32_t x1 = std::min(plane.Width(), x0 + kTile);
      for (int32_t y = y0; y < y1; ++y) {
        const uint8_t* row = plane.Row(y);
        for (int32_t x = x0; x < x1; ++x) transposed.Row(x)[y] = row[x];
      }
    }
  });
  return transposed;
}

}  // namespace

void TFocusBlurFilter::SetSize(float size) {
  if (size == size_) return;
  // Amount 0 is never built, so its kernel stays empty and pixels with that amount keep their
  // values.
  ParallelFor(1, 255, [&](int32_t amount) { kernels_[amount] = MirroredKernel(amount, size); });
  size_ = size;
}

void TFocusBlurFilter::SetFocusRow(float row) {
  std::lock_guard guard(lock_);
  if (row != focusRow_) blurMapValid_ = false;
  focusRow_ = row;
}

void TFocusBlurFilter::SetDepthRows(float rows) {
  std::lock_guard guard(lock_);
  if (rows != depthRows_) blurMapValid_ = false;
  depthRows_ = rows;
}

void TFocusBlurFilter::SetMask(const TLinearBitmap* mask) {
  std::lock_guard guard(lock_);
  // Invalidates even when the pointer is the same, so a mask edited in place is picked up.
  mask_ = mask;
  blurMapValid_ = false;
}

void TFocusBlurFilter::SetSource(const TLinearBitmap* source) {
  std::lock_guard guard(lock_);
  if (source_ != source) blurMapValid_ = false;
  source_ = source;
}

void TFocusBlurFilter::SetDest(TLinearBitmap* dest) { dest_ = dest; }

TLinearBitmap TFocusBlurFilter::GetBlurMap() {
  std::lock_guard guard(lock_);
  if (!blurMapValid_ && source_ != nullptr) BuildBlurMapLocked();
  // Returns a copy made under the lock, so the caller's map stays fixed when a setter later
  // invalidates the cached one.
  return blurMap_;
}

void TFocusBlurFilter::BuildBlurMapLocked() {
  const int32_t width = source_->Width(), height = source_->Height();
  if (mask_ != nullptr) {
    // The mask must match the source's size and be Indexed8; otherwise the unsupported-format
    // error is raised.
    if (mask_->Width() != width || mask_->Height() != height || mask_->PixelFormat() != TPixelFormat::Indexed8)
      RaiseUnsupportedPixelFormat();
    blurMap_ = *mask_;
  } else {
    blurMap_ = TLinearBitmap(width, height, TPixelFormat::Indexed8);
    for (int32_t y = 0; y < height; ++y) std::fill(blurMap_.Row(y), blurMap_.Row(y) + width, uint8_t{255});
  }
  if (depthRows_ > 0) {
    ParallelFor(0, height - 1, [&](int32_t y) {
      // Example: focus row 100, depth 50 and row 125 give 25 / 50 * 255 = 127.5, rounded half-even
      // to 128; rows whose amount exceeds 255 keep the mask's value.
      const double amount = RoundHalfEven(std::abs(y - focusRow_) / depthRows_ * 255);
      if (amount > 255) return;
      uint8_t* row = blurMap_.Row(y);
      // The row's amount only lowers the mask value, so a mask value of 0 stays sharp however far
      // the row is from focus.
      for (int32_t x = 0; x < width; ++x) row[x] = std::min<uint8_t>(row[x], static_cast<uint8_t>(amount));
    });
  }
  blurMapValid_ = true;
}

void TFocusBlurFilter::BlurRows(const TLinearBitmap& in, TLinearBitmap& out, const TLinearBitmap& blurMap,
                                TRowProgress& progress) const {
  const int32_t width = in.Width();
  ParallelFor(
      0, in.Height() - 1,
      [&](int32_t y) {
        const uint8_t* amounts = blurMap.Row(y);
        const uint8_t* samples = in.Row(y);
        uint8_t* outRow = out.Row(y);
        for (int32_t x = 0; x < width; ++x) {
          const std::vector<int32_t>& kernel = kernels_[amounts[x]];
          if (kernel.empty()) continue;
          // The kernel holds 2n - 1 entries, so reach is n - 1; from and to clip the offsets to
          // the row, and kernel.data() + reach + from is the tap for offset from.
          const int32_t reach = static_cast<int32_t>(kernel.size() / 2);
          const int32_t from = std::max(-reach, -x), to = std::min(reach, width - 1 - x);
          int64_t weightSum = 0, valueSum = 0;
          WeightedSums(kernel.data() + reach + from, amounts + x + from, samples + x + from, to - from + 1, weightSum,
                       valueSum);
          // When every neighbour in reach has amount 0 the sums are 0, and the output keeps the
          // value copied from the input.
          if (weightSum > 0) outRow[x] = static_cast<uint8_t>(DivideRounded(valueSum, weightSum));
        }
        progress.StepDone();
      },
      4);
}

void TFocusBlurFilter::FilterPlane(const TLinearBitmap& source, TLinearBitmap& dest) {
  // Both passes report one step per row: height rows, then width rows of the transposed plane.
  TRowProgress progress(static_cast<int64_t>(source.Height()) + source.Width());
  FilterPlaneCounted(source, dest, progress);
}

void TFocusBlurFilter::FilterPlaneCounted(const TLinearBitmap& source, TLinearBitmap& dest, TRowProgress& progress) {
  const TLinearBitmap blurMap = GetBlurMap();
  if (blurMap.Width() != source.Width() || blurMap.Height() != source.Height()) RaiseUnsupportedPixelFormat();
  // Each pass writes into a copy of its input, because BlurRows skips pixels whose kernel is empty
  // and leaves them as they were.
  TLinearBitmap horizontal(source);
  BlurRows(source, horizontal, blurMap, progress);
  // The vertical pass runs along the rows of the transposed images, where the taps are adjacent
  // in memory.
  const TLinearBitmap columns = TransposedPlane(horizontal);
  const TLinearBitmap columnAmounts = TransposedPlane(blurMap);
  TLinearBitmap blurredColumns(columns);
  BlurRows(columns, blurredColumns, columnAmounts, progress);
  TLinearBitmap result = TransposedPlane(blurredColumns);
  // The transposes create fresh bitmaps, so the source palette is copied back here for an Indexed8
  // result.
  if (source.Palette() != nullptr && result.Palette() != nullptr)
    std::copy(source.Palette(), source.Palette() + 256, result.Palette());
  dest.MoveFrom(result);
}

void TFocusBlurFilter::Execute() {
  if (source_ == nullptr || dest_ == nullptr) return;
  RequireByteImage(*source_);
  if (!source_->HasImage()) {
    *dest_ = *source_;
    return;
  }
  if (source_->PixelFormat() == TPixelFormat::Indexed8) {
    TLinearBitmap result;
    FilterPlane(*source_, result);  // a copy of the source keeps its palette
    dest_->MoveFrom(result);
    return;
  }
  TPlaneTriple planes = SplitPlanes(*source_);
  GetBlurMap();  // built once before the planes run side by side
  TRowProgress progress(3 * (static_cast<int64_t>(source_->Height()) + source_->Width()));
  // Each plane is both source and dest; FilterPlaneCounted works on copies and replaces the plane
  // only at the end through MoveFrom.
  ParallelFor(0, 2, [&](int32_t plane) { FilterPlaneCounted(planes[plane], planes[plane], progress); });
  TLinearBitmap merged;
  MergeRGB(planes[0], planes[1], planes[2], merged);
  dest_->MoveFrom(merged);
}

}  // namespace pixtrel
