#include "processing/filters/FilterBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"
#include "processing/filters/FilterOutput.h"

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
};

// The largest |S| any image can give with this kernel.
double LargestSum(const TIntegerKernel& kernel) {
  double bound = 0;
  for (const int32_t k : kernel.Coefficients) bound += std::fabs(static_cast<double>(k)) * 255.0;
  return bound;
}

TPlaneGeometry MakeGeometry(int32_t width, int32_t height, const TIntegerKernel& kernel, double scale) {
  TPlaneGeometry geometry{width,
                          height,
                          std::max(0, kernel.OriginX),
                          std::min(width - 1, width - kernel.Width + kernel.OriginX),
                          {},
                          std::fabs(scale) * LargestSum(kernel) < 0x1p51};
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

// Output row Y of one plane. The sums run over whole rows, one kernel element at a time, so the
// interior loop is a plain multiply-add over contiguous bytes; only the border columns go through
// the mirror table. Rows always do (a row pointer costs nothing).
template <typename TAccumulator>
void FilterRow(const TSourcePlane& source, const TDestPlane& dest, int32_t y, const TIntegerKernel& kernel,
               const TPlaneGeometry& geometry, int32_t offset, double scale) {
  const int32_t width = geometry.Width;
  std::vector<TAccumulator> sums(width, 0);
  TAccumulator* sum = sums.data();
  const int32_t* mirrored = geometry.MirroredColumns.data();
  for (int32_t ky = 0; ky < kernel.Height; ++ky) {
    const int32_t row = MirrorCoordinate(static_cast<int64_t>(y) + ky - kernel.OriginY, geometry.Height);
    const uint8_t* pixels = source.Pixels + row * source.Stride;
    const int32_t* coefficients = kernel.Coefficients.data() + static_cast<ptrdiff_t>(ky) * kernel.Width;
    for (int32_t kx = 0; kx < kernel.Width; ++kx) {
      const TAccumulator k = coefficients[kx];
      if (k == 0) continue;
      for (int32_t x = 0; x < std::min(width, geometry.InteriorFirst); ++x) sum[x] += k * pixels[mirrored[x + kx]];
      if (geometry.InteriorFirst <= geometry.InteriorLast)
        MultiplyAdd(sum + geometry.InteriorFirst, pixels + geometry.InteriorFirst + kx - kernel.OriginX, k,
                    geometry.InteriorLast - geometry.InteriorFirst + 1);
      for (int32_t x = std::max(geometry.InteriorLast + 1, geometry.InteriorFirst); x < width; ++x)
        sum[x] += k * pixels[mirrored[x + kx]];
    }
  }
  uint8_t* out = dest.Pixels + y * dest.Stride;
  if (geometry.FastRounding && dest.Step == 1) {
    ScaleRow(sum, out, width, scale, offset);
  } else if (geometry.FastRounding) {  // scale in a contiguous row, then spread the bytes
    std::vector<uint8_t> bytes(width);
    ScaleRow(sum, bytes.data(), width, scale, offset);
    for (int32_t x = 0; x < width; ++x, out += dest.Step) *out = bytes[x];
  } else {
    for (int32_t x = 0; x < width; ++x, out += dest.Step)
      *out = ClampByte(offset + RoundHalfEven(scale * static_cast<double>(sum[x])));
  }
}

enum class TAccumulatorWidth { Bits32, Bits64 };

// 32-bit sums are enough while the largest possible |S| fits; otherwise 64 bits.
TAccumulatorWidth ChooseAccumulator(const TIntegerKernel& kernel) {
  const double bound = LargestSum(kernel);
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
  ParallelFor(
      0, planeCount * height - 1,
      [&](int32_t index) {
        const int32_t plane = index / height, y = index % height;
        if (accumulator == TAccumulatorWidth::Bits32)
          FilterRow<int32_t>(sources[plane], dests[plane], y, kernel, geometry, offset, scale);
        else
          FilterRow<int64_t>(sources[plane], dests[plane], y, kernel, geometry, offset, scale);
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

}  // namespace

int32_t MirrorCoordinate(int64_t c, int32_t n) {
  if (c < 0) c = -c;
  if (c >= n) c = 2 * static_cast<int64_t>(n) - c - 1;
  if (c < 0) c = 0;
  return static_cast<int32_t>(c);
}

void FilterBitmap(TLinearBitmap& bitmap, const TIntegerKernel& kernel, TLinearBitmap* dest, int32_t channel,
                  int32_t offset, double scale) {
  const TPixelFormat format = bitmap.PixelFormat();
  if (format != TPixelFormat::Indexed8 && format != TPixelFormat::Bgr24)
    throw ELinearBitmap("Unsupported pixel format");
  CheckKernel(kernel, scale);
  if (format == TPixelFormat::Bgr24 && (channel < kFilterBlue || channel > kFilterAllChannels))
    throw ERangeError("Invalid colour channel");

  TLinearBitmap result(bitmap);
  if (bitmap.HasImage() && bitmap.Width() > 0 && bitmap.Height() > 0) {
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
