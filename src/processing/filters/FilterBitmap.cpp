#include "processing/filters/FilterBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"
#include "image/RowProgress.h"
#include "processing/filters/CorrelationRows.h"
#include "processing/filters/FilterOutput.h"
#include "processing/filters/InterleavedCorrelation.h"

namespace pixtrel {

namespace {

// One 8-bit plane read by the engine: contiguous samples per row.
struct TSourcePlane {
  const uint8_t* Pixels;
  ptrdiff_t Stride;
};

// Where one filtered plane is written: every Step-th byte of a row.
struct TDestPlane {
  uint8_t* Pixels;
  ptrdiff_t Stride;
  int32_t Step;
};

struct TPlaneGeometry {
  int32_t Width;
  int32_t Height;
  int32_t InteriorFirst;                 // output columns whose window lies inside the row ...
  int32_t InteriorLast;                  // ... (empty when First > Last)
  std::vector<int32_t> MirroredColumns;  // column read by output x and kernel column kx: [x + kx]
  bool FastRounding;                     // |Scale x S| stays below 2^51 for every possible sum S
  int32_t Shift;                         // Scale = 2^-Shift with Shift in 1 ... 30, else 0
};

TPlaneGeometry MakeGeometry(int32_t width, int32_t height, const TIntegerKernel& kernel, double scale) {
  TPlaneGeometry geometry{width,
                          height,
                          std::max(0, kernel.OriginX),
                          std::min(width - 1, width - kernel.Width + kernel.OriginX),
                          {},
                          std::fabs(scale) * KernelSumBound(kernel) < 0x1p51,
                          MakeSumRounding(scale, 0, KernelSumBound(kernel)).shift};
  geometry.MirroredColumns.resize(static_cast<size_t>(width) + kernel.Width - 1);
  for (size_t i = 0; i < geometry.MirroredColumns.size(); ++i)
    geometry.MirroredColumns[i] = MirrorCoordinate(static_cast<int64_t>(i) - kernel.OriginX, width);
  return geometry;
}

// Sum[i] += K x Pixels[i] for i < Count: the hot loop of the interior. The restrict pointers tell
// the compiler that the byte loads cannot alias the sums, and the loop is vectorised even in
// builds at -O2, whose cheap cost model would otherwise leave it scalar; processors with AVX2 get
// a clone with twice as many lanes.
[[gnu::optimize("tree-vectorize", "vect-cost-model=dynamic"), gnu::target_clones("avx2", "default")]] void MultiplyAdd(
    int32_t* __restrict sum, const uint8_t* __restrict pixels, int32_t k, int32_t count) {
  for (int32_t i = 0; i < count; ++i) sum[i] += k * pixels[i];
}
[[gnu::optimize("tree-vectorize", "vect-cost-model=dynamic"), gnu::target_clones("avx2", "default")]] void MultiplyAdd(
    int64_t* __restrict sum, const uint8_t* __restrict pixels, int64_t k, int32_t count) {
  for (int32_t i = 0; i < count; ++i) sum[i] += k * pixels[i];
}

// Sum[i] += K x (A[i] + B[i]): two taps with the same coefficient for one multiply. Integer sums
// are exact in any order, so pairing taps changes no result.
[[gnu::optimize("tree-vectorize", "vect-cost-model=dynamic"), gnu::target_clones("avx2", "default")]] void
MultiplyAddPair(int32_t* __restrict sum, const uint8_t* __restrict a, const uint8_t* __restrict b, int32_t k,
                int32_t count) {
  for (int32_t i = 0; i < count; ++i) sum[i] += k * (a[i] + b[i]);
}
[[gnu::optimize("tree-vectorize", "vect-cost-model=dynamic"), gnu::target_clones("avx2", "default")]] void
MultiplyAddPair(int64_t* __restrict sum, const uint8_t* __restrict a, const uint8_t* __restrict b, int64_t k,
                int32_t count) {
  for (int32_t i = 0; i < count; ++i) sum[i] += k * (a[i] + b[i]);
}

// Offset + round(Scale x Sum[i]), clamped to bytes, into Out[i]. Round half to even goes
// through the 1.5 x 2^52 trick, exact in the default rounding mode while |Scale x Sum| < 2^51
// (the caller checks that bound once per kernel), and the loop has no branch, so it vectorises.
template <typename TAccumulator>
[[gnu::always_inline]] inline void ScaleRowBody(const TAccumulator* __restrict sum, uint8_t* __restrict out,
                                                int32_t count, double scale, double offset) {
  constexpr double kShift = 0x1.8p52;
  for (int32_t i = 0; i < count; ++i) {
    const double value = offset + ((scale * static_cast<double>(sum[i]) + kShift) - kShift);
    out[i] = static_cast<uint8_t>(static_cast<int32_t>(std::min(255.0, std::max(0.0, value))));
  }
}
[[gnu::optimize("tree-vectorize", "vect-cost-model=dynamic"), gnu::target_clones("avx2", "default")]] void ScaleRow(
    const int32_t* __restrict sum, uint8_t* __restrict out, int32_t count, double scale, double offset) {
  ScaleRowBody(sum, out, count, scale, offset);
}
[[gnu::optimize("tree-vectorize", "vect-cost-model=dynamic"), gnu::target_clones("avx2", "default")]] void ScaleRow(
    const int64_t* __restrict sum, uint8_t* __restrict out, int32_t count, double scale, double offset) {
  ScaleRowBody(sum, out, count, scale, offset);
}

// Out[i] := clamp(Offset + Sum[i] / 2^Shift rounded half to even, 0, 255) in integers: the same
// bytes as ScaleRow for a power-of-two scale, in twice as many lanes. With q = Sum >> Shift (the
// floor), adding 2^(Shift-1) - 1 + (q & 1) before the shift carries into q exactly when the rest
// is above one half, or one half and q odd. Shift is 1 ... 30, Sum + 2^(Shift-1) fits (the
// geometry checks it) and |Offset| <= kMaxShiftOffset, so nothing overflows.
constexpr int32_t kMaxShiftOffset = 1 << 16;
[[gnu::optimize("tree-vectorize", "vect-cost-model=dynamic"), gnu::target_clones("avx2", "default")]] void ShiftRow(
    const int32_t* __restrict sum, uint8_t* __restrict out, int32_t count, int32_t shift, int32_t offset) {
  const int32_t bias = (1 << (shift - 1)) - 1;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t odd = (sum[i] >> shift) & 1;
    const int32_t rounded = (sum[i] + bias + odd) >> shift;
    out[i] = static_cast<uint8_t>(std::min(255, std::max(0, offset + rounded)));
  }
}

// Offset + round(Scale x Sum[i]) for a whole row, by the quickest exact way.
template <typename TAccumulator>
void RoundRow(const TAccumulator* sum, uint8_t* out, int32_t count, const TPlaneGeometry& geometry, double scale,
              int32_t offset) {
  if constexpr (std::is_same_v<TAccumulator, int32_t>) {
    if (geometry.Shift > 0 && std::abs(offset) <= kMaxShiftOffset)
      return ShiftRow(sum, out, count, geometry.Shift, offset);
  }
  ScaleRow(sum, out, count, scale, offset);
}

// One kernel element applied along a whole output row: its kernel column Kx and the source row it
// reads. Interior columns read contiguous bytes; border columns go through the mirror table.
struct TTap {
  const uint8_t* pixels;
  int32_t kx;
};

template <typename TAccumulator>
void AddBorderColumns(TAccumulator* sum, const TTap& tap, TAccumulator k, const TPlaneGeometry& geometry) {
  const int32_t* mirrored = geometry.MirroredColumns.data();
  for (int32_t x = 0; x < std::min(geometry.Width, geometry.InteriorFirst); ++x)
    sum[x] += k * tap.pixels[mirrored[x + tap.kx]];
  for (int32_t x = std::max(geometry.InteriorLast + 1, geometry.InteriorFirst); x < geometry.Width; ++x)
    sum[x] += k * tap.pixels[mirrored[x + tap.kx]];
}

// Output row Y of one plane. The sums run over whole rows, one kernel element at a time, so the
// interior loop is a plain multiply-add over contiguous bytes; only the border columns go through
// the mirror table. Rows always do (a row pointer costs nothing). Elements that mirror each other
// through the kernel's centre and have the same coefficient (every blur) share one multiply.
template <typename TAccumulator>
void FilterRow(const TSourcePlane& source, const TDestPlane& dest, int32_t y, const TIntegerKernel& kernel,
               const TPlaneGeometry& geometry, int32_t offset, double scale) {
  const int32_t width = geometry.Width;
  std::vector<TAccumulator> sums(width, 0);
  TAccumulator* sum = sums.data();
  const int32_t interiorCount = geometry.InteriorLast - geometry.InteriorFirst + 1;
  const int32_t elementCount = kernel.Width * kernel.Height;
  auto tapOf = [&](int32_t element) {
    const int32_t ky = element / kernel.Width;
    const int32_t row = MirrorCoordinate(static_cast<int64_t>(y) + ky - kernel.OriginY, geometry.Height);
    return TTap{source.Pixels + row * source.Stride, element % kernel.Width};
  };
  auto interior = [&](const TTap& tap) { return tap.pixels + geometry.InteriorFirst + tap.kx - kernel.OriginX; };
  for (int32_t element = 0; element < elementCount; ++element) {
    const TAccumulator k = kernel.Coefficients[element];
    const int32_t mirror = elementCount - 1 - element;
    const bool paired = mirror != element && kernel.Coefficients[mirror] == k;
    if (k == 0 || (paired && mirror < element)) continue;  // nothing to add, or added with its mirror
    const TTap tap = tapOf(element);
    AddBorderColumns(sum, tap, k, geometry);
    if (!paired) {
      if (interiorCount > 0) MultiplyAdd(sum + geometry.InteriorFirst, interior(tap), k, interiorCount);
      continue;
    }
    const TTap mirrorTap = tapOf(mirror);
    AddBorderColumns(sum, mirrorTap, k, geometry);
    if (interiorCount > 0)
      MultiplyAddPair(sum + geometry.InteriorFirst, interior(tap), interior(mirrorTap), k, interiorCount);
  }
  uint8_t* out = dest.Pixels + y * dest.Stride;
  if (geometry.FastRounding && dest.Step == 1) {
    RoundRow(sum, out, width, geometry, scale, offset);
  } else if (geometry.FastRounding) {  // round in a contiguous row, then spread the bytes
    std::vector<uint8_t> bytes(width);
    RoundRow(sum, bytes.data(), width, geometry, scale, offset);
    for (int32_t x = 0; x < width; ++x, out += dest.Step) *out = bytes[x];
  } else {
    for (int32_t x = 0; x < width; ++x, out += dest.Step)
      *out = ClampByte(offset + RoundHalfEven(scale * static_cast<double>(sum[x])));
  }
}

enum class TAccumulatorWidth { Bits32, Bits64 };

// 32-bit sums are enough while the largest possible |S| fits; otherwise 64 bits.
TAccumulatorWidth ChooseAccumulator(const TIntegerKernel& kernel) {
  const double bound = KernelSumBound(kernel);
  if (bound <= static_cast<double>(std::numeric_limits<int32_t>::max())) return TAccumulatorWidth::Bits32;
  if (bound < 0x1p62) return TAccumulatorWidth::Bits64;
  throw ERangeError("Filter kernel too large");
}

void CheckKernel(const TIntegerKernel& kernel, double scale) {
  if (kernel.Width < 1 || kernel.Height < 1 ||
      kernel.Coefficients.size() != static_cast<size_t>(kernel.Width) * static_cast<size_t>(kernel.Height))
    throw ERangeError("Invalid filter kernel size");
  if (!std::isfinite(scale)) throw EInvalidOp("Invalid floating point operation");
}

// Filters the planes side by side, and the rows of each plane in parallel.
void FilterPlanes(const std::vector<TSourcePlane>& sources, const std::vector<TDestPlane>& dests, int32_t width,
                  int32_t height, const TIntegerKernel& kernel, int32_t offset, double scale) {
  const TPlaneGeometry geometry = MakeGeometry(width, height, kernel, scale);
  const TAccumulatorWidth accumulator = ChooseAccumulator(kernel);
  const int32_t planeCount = static_cast<int32_t>(sources.size());
  TRowProgress progress(static_cast<int64_t>(planeCount) * height);
  ParallelFor(
      0, planeCount * height - 1,
      [&](int32_t index) {
        const int32_t plane = index / height, y = index % height;
        if (accumulator == TAccumulatorWidth::Bits32)
          FilterRow<int32_t>(sources[plane], dests[plane], y, kernel, geometry, offset, scale);
        else
          FilterRow<int64_t>(sources[plane], dests[plane], y, kernel, geometry, offset, scale);
        progress.StepDone();
      },
      4);
}

// Channel C of a Bgr24 image as a contiguous plane.
std::vector<uint8_t> ExtractChannel(const TLinearBitmap& image, int32_t channel) {
  const int32_t width = image.Width();
  std::vector<uint8_t> plane(static_cast<size_t>(width) * image.Height());
  ParallelFor(
      0, image.Height() - 1,
      [&](int32_t y) {
        const uint8_t* pixel = image.Row(y) + channel;
        uint8_t* out = plane.data() + static_cast<ptrdiff_t>(y) * width;
        for (int32_t x = 0; x < width; ++x, pixel += 3) out[x] = *pixel;
      },
      16);
  return plane;
}

// All channels of the pixels at once (FilterBitmap.h's quick path), for the kernels it takes.
bool InterleavedPathTakes(const TLinearBitmap& bitmap, const TIntegerKernel& kernel, int32_t channel, double scale) {
  return (bitmap.PixelFormat() == TPixelFormat::Indexed8 || channel == kFilterAllChannels) &&
         InterleavedCorrelationFits(kernel, scale);
}

void CheckFormatAndKernel(const TLinearBitmap& bitmap, const TIntegerKernel& kernel, int32_t channel, double scale) {
  const TPixelFormat format = bitmap.PixelFormat();
  if (format != TPixelFormat::Indexed8 && format != TPixelFormat::Bgr24) RaiseUnsupportedPixelFormat();
  CheckKernel(kernel, scale);
  if (format == TPixelFormat::Bgr24 && (channel < kFilterBlue || channel > kFilterAllChannels))
    throw ERangeError("Invalid colour channel");
}

}  // namespace

int32_t MirrorCoordinate(int64_t c, int32_t n) {
  if (c < 0) c = -c;
  if (c >= n) c = 2 * static_cast<int64_t>(n) - c - 1;
  if (c < 0) c = 0;
  return static_cast<int32_t>(c);
}

void FilterBitmap(TLinearBitmap& bitmap, const TIntegerKernel& kernel, TLinearBitmap* dest, int32_t channel,
                  int32_t offset, double scale) {
  CheckFormatAndKernel(bitmap, kernel, channel, scale);
  const TPixelFormat format = bitmap.PixelFormat();

  const bool hasPixels = bitmap.HasImage() && bitmap.Width() > 0 && bitmap.Height() > 0;
  if (hasPixels && InterleavedPathTakes(bitmap, kernel, channel, scale)) {
    TLinearBitmap result;
    CorrelateInterleaved(bitmap, result, kernel, offset, scale);
    return DeliverFilterResult(result, bitmap, dest);
  }
  TLinearBitmap result(bitmap);
  if (hasPixels) {
    std::vector<TSourcePlane> sources;
    std::vector<TDestPlane> dests;
    std::vector<std::vector<uint8_t>> channelPlanes;  // owns the split Bgr24 channels
    channelPlanes.reserve(3);
    if (format == TPixelFormat::Indexed8) {
      sources.push_back({bitmap.Row(0), bitmap.BytesPerLine()});
      dests.push_back({result.Row(0), result.BytesPerLine(), 1});
    } else {
      for (int32_t c = 0; c < 3; ++c) {
        if (channel != kFilterAllChannels && channel != c) continue;
        channelPlanes.push_back(ExtractChannel(bitmap, c));
        sources.push_back({channelPlanes.back().data(), bitmap.Width()});
        dests.push_back({result.Row(0) + c, result.BytesPerLine(), 3});
      }
    }
    FilterPlanes(sources, dests, bitmap.Width(), bitmap.Height(), kernel, offset, scale);
  }
  DeliverFilterResult(result, bitmap, dest);
}

}  // namespace pixtrel

namespace pixtrel {

void FilterBitmapSeparable(TLinearBitmap& bitmap, const TIntegerKernel& rowKernel, const TIntegerKernel& columnKernel,
                           TLinearBitmap* dest, int32_t offset, double scale) {
  CheckFormatAndKernel(bitmap, rowKernel, kFilterAllChannels, scale);
  CheckKernel(columnKernel, scale);
  const bool hasPixels = bitmap.HasImage() && bitmap.Width() > 0 && bitmap.Height() > 0;
  if (hasPixels && InterleavedPathTakes(bitmap, rowKernel, kFilterAllChannels, scale) &&
      InterleavedPathTakes(bitmap, columnKernel, kFilterAllChannels, scale)) {
    TLinearBitmap result;
    CorrelateSeparable(bitmap, result, rowKernel, columnKernel, offset, scale);
    return DeliverFilterResult(result, bitmap, dest);
  }
  TLinearBitmap rows;
  FilterBitmap(bitmap, rowKernel, &rows, kFilterAllChannels, offset, scale);
  FilterBitmap(rows, columnKernel, nullptr, kFilterAllChannels, offset, scale);
  DeliverFilterResult(rows, bitmap, dest);
}

}  // namespace pixtrel
