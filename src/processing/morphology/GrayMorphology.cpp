#include "processing/morphology/GrayMorphology.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/ProgressUpdate.h"

namespace pixtrel {

namespace {

// Below this many pixel bytes the thread start-up costs more than the work.
constexpr int64_t kParallelBytes = 256 * 1024;

struct TOffset {
  int32_t dx;
  int32_t dy;
};

enum class TShape { General, Cross, Square };

// The byte minimum and maximum, for single bytes and for 16 at a time.
struct TMinOp {
  static constexpr uint8_t kStart = 255;
  uint8_t operator()(uint8_t a, uint8_t b) const { return std::min(a, b); }
#if defined(__SSE2__)
  __m128i operator()(__m128i a, __m128i b) const { return _mm_min_epu8(a, b); }
#endif
};
struct TMaxOp {
  static constexpr uint8_t kStart = 0;
  uint8_t operator()(uint8_t a, uint8_t b) const { return std::max(a, b); }
#if defined(__SSE2__)
  __m128i operator()(__m128i a, __m128i b) const { return _mm_max_epu8(a, b); }
#endif
};

#if defined(__SSE2__)
constexpr int32_t kVectorBytes = 16;
inline __m128i Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
#endif

#if defined(__x86_64__)
template <typename Op>
constexpr bool kIsMinimum = std::is_same_v<Op, TMinOp>;

// Out[i] = op over Inputs[k][i], k < Count, for i < Length, 32 bytes at a time; returns how far
// it got.
template <typename Op>
__attribute__((target("avx2"))) int32_t CombineRowsAvx2(uint8_t* out, const uint8_t* const* inputs, int32_t count,
                                                        int32_t length) {
  int32_t i = 0;
  for (; i + 32 <= length; i += 32) {
    __m256i value = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(inputs[0] + i));
    for (int32_t k = 1; k < count; ++k) {
      const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(inputs[k] + i));
      value = kIsMinimum<Op> ? _mm256_min_epu8(value, next) : _mm256_max_epu8(value, next);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), value);
  }
  return i;
}

const bool kHaveAvx2 = __builtin_cpu_supports("avx2");
#endif

// Out[i] = op over Inputs[k][i], k < Count, for i < Length: whole vectors through AVX2 or SSE2
// (the compiler does not vectorise these loops at the build's optimisation level), the rest
// byte by byte. Out may be one of the inputs.
template <typename Op>
void CombineRows(uint8_t* out, std::initializer_list<const uint8_t*> inputList, int32_t length, Op op) {
  const uint8_t* const* inputs = inputList.begin();
  const int32_t count = static_cast<int32_t>(inputList.size());
  int32_t i = 0;
#if defined(__x86_64__)
  if (kHaveAvx2) i = CombineRowsAvx2<Op>(out, inputs, count, length);
#endif
#if defined(__SSE2__)
  for (; i + kVectorBytes <= length; i += kVectorBytes) {
    __m128i value = Load(inputs[0] + i);
    for (int32_t k = 1; k < count; ++k) value = op(value, Load(inputs[k] + i));
    Store(out + i, value);
  }
#endif
  for (; i < length; ++i) {
    uint8_t value = inputs[0][i];
    for (int32_t k = 1; k < count; ++k) value = op(value, inputs[k][i]);
    out[i] = value;
  }
}

std::vector<TOffset> ElementOffsets(const TLinearBitmap& element, int32_t originX, int32_t originY) {
  if (!element.HasImage()) return {};
  if (element.PixelFormat() != TPixelFormat::Indexed8) RaiseUnsupportedPixelFormat();
  std::vector<TOffset> offsets;
  for (int32_t y = 0; y < element.Height(); ++y)
    for (int32_t x = 0; x < element.Width(); ++x)
      if (element.Row(y)[x] != 0) offsets.push_back({x - originX, y - originY});
  return offsets;
}

// The two 3 x 3 shapes centred on their origin get loops of their own; anything else (the same
// shapes with the origin elsewhere included) is exact through the general loop.
TShape ClassifyShape(const std::vector<TOffset>& offsets) {
  // Offsets are distinct, so within the 3 x 3 square nine of them are the square and five
  // without a corner are the cross.
  bool inSquare = true, hasCorner = false;
  for (const TOffset& o : offsets) {
    if (std::abs(o.dx) > 1 || std::abs(o.dy) > 1) inSquare = false;
    if (o.dx != 0 && o.dy != 0) hasCorner = true;
  }
  if (!inSquare) return TShape::General;
  if (offsets.size() == 9) return TShape::Square;
  if (offsets.size() == 5 && !hasCorner) return TShape::Cross;
  return TShape::General;
}

// Rows above and below y, or nullptr outside the image.
const uint8_t* RowOrNull(const TLinearBitmap& image, int32_t y) {
  return y >= 0 && y < image.Height() ? image.Row(y) : nullptr;
}

// The three source rows a 3 x 3 element meets for one output row. Op(x, x) = x, so the centre
// row stands in for a neighbour outside the image.
struct TRowTriple {
  const uint8_t* above;
  const uint8_t* centre;
  const uint8_t* below;
};

TRowTriple RowsAround(const TLinearBitmap& image, int32_t y) {
  const uint8_t* centre = image.Row(y);
  const uint8_t* above = RowOrNull(image, y - 1);
  const uint8_t* below = RowOrNull(image, y + 1);
  return {above ? above : centre, centre, below ? below : centre};
}

// Out[b] = op over the bytes one pixel to the left, at and one pixel to the right of S[b], and
// of the same bytes of Extra rows (the other rows of the element's middle column).
template <typename Op>
void HorizontalThreeAndColumn(const uint8_t* s, std::initializer_list<const uint8_t*> extra, uint8_t* out, int32_t n,
                              int32_t pixelSize, Op op) {
  auto withExtra = [&](int32_t b, uint8_t value) {
    for (const uint8_t* row : extra) value = op(value, row[b]);
    return value;
  };
  if (n == pixelSize) {
    for (int32_t b = 0; b < n; ++b) out[b] = withExtra(b, s[b]);
    return;
  }
  for (int32_t b = 0; b < pixelSize; ++b) out[b] = withExtra(b, op(s[b], s[b + pixelSize]));
  const int32_t interior = n - 2 * pixelSize;
  if (interior > 0) {
    const uint8_t* middle = s + pixelSize;
    const uint8_t* a = extra.size() > 0 ? extra.begin()[0] + pixelSize : middle;
    const uint8_t* c = extra.size() > 1 ? extra.begin()[1] + pixelSize : middle;
    CombineRows(out + pixelSize, {s, middle, s + 2 * pixelSize, a, c}, interior, op);
  }
  for (int32_t b = n - pixelSize; b < n; ++b) out[b] = withExtra(b, op(s[b - pixelSize], s[b]));
}

// One output row of N bytes of the cross or the square; Out must not be one of the rows.
template <typename Op>
void ThreeByThreeRow(TShape shape, const TRowTriple& rows, int32_t n, int32_t pixelSize, uint8_t* out, Op op) {
  if (shape == TShape::Cross) {
    HorizontalThreeAndColumn(rows.centre, {rows.above, rows.below}, out, n, pixelSize, op);
    return;
  }
  thread_local std::vector<uint8_t> column;
  column.resize(static_cast<size_t>(n));
  CombineRows(column.data(), {rows.centre, rows.above, rows.below}, n, op);
  HorizontalThreeAndColumn(column.data(), {}, out, n, pixelSize, op);
}

// Exact for any element: the output row meets each element offset's shifted source row once.
template <typename Op>
void GeneralRow(const TLinearBitmap& source, int32_t y, const std::vector<TOffset>& offsets, uint8_t* out, Op op) {
  const int32_t width = source.Width(), pixelSize = source.PixelSize();
  std::memset(out, Op::kStart, static_cast<size_t>(width) * pixelSize);
  for (const TOffset& o : offsets) {
    const uint8_t* row = RowOrNull(source, y + o.dy);
    if (!row) continue;
    const int32_t first = std::max(0, -o.dx), last = std::min(width, width - o.dx);
    if (first >= last) continue;
    CombineRows(out + first * pixelSize, {out + first * pixelSize, row + (first + o.dx) * pixelSize},
                (last - first) * pixelSize, op);
  }
}

template <typename Op>
void FilterRows(const TLinearBitmap& source, TShape shape, const std::vector<TOffset>& offsets, TLinearBitmap& target,
                Op op) {
  const int32_t n = source.Width() * source.PixelSize();
  auto filterRow = [&](int32_t y) {
    uint8_t* out = target.Row(y);
    if (shape == TShape::General)
      GeneralRow(source, y, offsets, out, op);
    else
      ThreeByThreeRow(shape, RowsAround(source, y), n, source.PixelSize(), out, op);
  };
  const int64_t bytes = int64_t{n} * source.Height();
  if (bytes > kParallelBytes) {
    ParallelFor(0, source.Height() - 1, filterRow, 16);
    return;
  }
  for (int32_t y = 0; y < source.Height(); ++y) filterRow(y);
}

// The cross or the square in place, without a copy of the image: the rows go top to bottom in
// bands, each band keeping the original of the row it has just overwritten. The rows that border
// a band belong to its neighbours, which may overwrite them first, so they are saved before the
// bands start.
template <typename Op>
void FilterThreeByThreeInPlace(TLinearBitmap& image, TShape shape, Op op) {
  constexpr int32_t kBandRows = 64;
  const int32_t height = image.Height(), pixelSize = image.PixelSize(), n = image.Width() * pixelSize;
  const int32_t bandRows = int64_t{n} * height > kParallelBytes ? kBandRows : height;
  const int32_t bands = (height + bandRows - 1) / bandRows;
  // Per band, the original row above its first row and the one below its last, where they exist.
  std::vector<uint8_t> borders(static_cast<size_t>(bands) * 2 * n);
  auto border = [&](int32_t band, int32_t side) { return borders.data() + (static_cast<size_t>(band) * 2 + side) * n; };
  for (int32_t band = 0; band < bands; ++band) {
    const int32_t first = band * bandRows, last = std::min(height, first + bandRows) - 1;
    if (first > 0) std::memcpy(border(band, 0), image.Row(first - 1), static_cast<size_t>(n));
    if (last < height - 1) std::memcpy(border(band, 1), image.Row(last + 1), static_cast<size_t>(n));
  }
  auto filterBand = [&](int32_t band) {
    const int32_t first = band * bandRows, last = std::min(height, first + bandRows) - 1;
    thread_local std::vector<uint8_t> originals;
    originals.resize(static_cast<size_t>(2) * n);
    uint8_t* previous = originals.data();
    uint8_t* current = originals.data() + n;
    const uint8_t* above = first > 0 ? border(band, 0) : nullptr;
    for (int32_t y = first; y <= last; ++y) {
      std::memcpy(current, image.Row(y), static_cast<size_t>(n));
      const uint8_t* below = y < last ? image.Row(y + 1) : y < height - 1 ? border(band, 1) : nullptr;
      ThreeByThreeRow(shape, {above ? above : current, current, below ? below : current}, n, pixelSize, image.Row(y),
                      op);
      std::swap(previous, current);
      above = previous;
    }
  };
  if (bands > 1) {
    ParallelFor(0, bands - 1, filterBand, 1);
    return;
  }
  filterBand(0);
}

void CheckImageFormat(const TLinearBitmap& bitmap) {
  const TPixelFormat format = bitmap.PixelFormat();
  if (format != TPixelFormat::Indexed8 && format != TPixelFormat::Bgr24 && format != TPixelFormat::Bgrx32)
    RaiseUnsupportedPixelFormat();
}

// Runs one rank filter with the in-place / destination rules of the header.
template <typename Op>
void RankFilter(TLinearBitmap& bitmap, const TLinearBitmap& element, int32_t originX, TLinearBitmap* dest,
                int32_t originY, Op op) {
  const std::vector<TOffset> offsets = ElementOffsets(element, originX, originY);
  if (!bitmap.HasImage()) return;
  CheckImageFormat(bitmap);
  const TShape shape = ClassifyShape(offsets);
  if (dest == nullptr || dest == &bitmap) {
    if (shape != TShape::General) {
      FilterThreeByThreeInPlace(bitmap, shape, op);
      return;
    }
    const TLinearBitmap source(bitmap);  // the filter reads neighbours the output overwrites
    FilterRows(source, shape, offsets, bitmap, op);
    return;
  }
  dest->Allocate(bitmap.Width(), bitmap.Height(), bitmap.PixelFormat());
  if (bitmap.Palette() && dest->Palette())
    std::copy(bitmap.Palette(), bitmap.Palette() + kPaletteEntryCount, dest->Palette());
  FilterRows(bitmap, shape, offsets, *dest, op);
}

}  // namespace

void Erode(TLinearBitmap& bitmap, const TLinearBitmap& element, int32_t originX, TLinearBitmap* dest, int32_t originY) {
  RankFilter(bitmap, element, originX, dest, originY, TMinOp{});
}

void Dilate(TLinearBitmap& bitmap, const TLinearBitmap& element, int32_t originX, TLinearBitmap* dest,
            int32_t originY) {
  RankFilter(bitmap, element, originX, dest, originY, TMaxOp{});
}

namespace {

using TRankFilter = void (*)(TLinearBitmap&, const TLinearBitmap&, int32_t, TLinearBitmap*, int32_t);

// The first pass goes into Dest (or the bitmap itself), the second runs on that result in place,
// which needs no intermediate image. An empty bitmap leaves Dest as it was.
void TwoPasses(TRankFilter first, TRankFilter second, TLinearBitmap& bitmap, const TLinearBitmap& element,
               int32_t originX, TLinearBitmap* dest, int32_t originY) {
  TLinearBitmap& target = dest ? *dest : bitmap;
  ProgressUpdate(0);
  first(bitmap, element, originX, &target, originY);
  ProgressUpdate(50);
  if (bitmap.HasImage()) second(target, element, originX, nullptr, originY);
  ProgressUpdate(100);
}

}  // namespace

void Open(TLinearBitmap& bitmap, const TLinearBitmap& element, int32_t originX, TLinearBitmap* dest, int32_t originY) {
  TwoPasses(Erode, Dilate, bitmap, element, originX, dest, originY);
}

void Close(TLinearBitmap& bitmap, const TLinearBitmap& element, int32_t originX, TLinearBitmap* dest, int32_t originY) {
  TwoPasses(Dilate, Erode, bitmap, element, originX, dest, originY);
}

}  // namespace pixtrel
