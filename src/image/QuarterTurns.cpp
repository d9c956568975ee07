#include "image/QuarterTurns.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "base/Exceptions.h"
#include "base/ProcessorFeatures.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/RowPointers.h"
#include "image/TransposeEight.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace pixtrel {

namespace {

// Images smaller than this are turned on the calling thread: starting threads costs more.
constexpr int64_t kParallelBytes = 1 << 20;
// Quarter turns read the source column-wise. They write bands of this many destination rows
// (source columns), each in tiles of this many pixels (source rows): the source lines a tile
// touches stay in the cache while its rows are written. Longer tiles than 64 x 64 were faster
// with the prefetching below (24 MP, 24-bit: 64 x 256 best of 32 to 256 rows x 64 to 8192).
constexpr int32_t kBand = 64;
constexpr int32_t kTile = 256;

// One pixel of Size bytes, moved as a whole.
template <int Size>
struct TPixel {
  uint8_t bytes[Size];
};

bool RunsInParallel(const TLinearBitmap& bitmap) {
  return static_cast<int64_t>(bitmap.Height()) * bitmap.BytesPerLine() > kParallelBytes;
}

// Body(i) for i = First..Last, split over the cores when the image is large.
template <typename Body>
void ForRange(bool parallel, int32_t first, int32_t last, Body body) {
  if (parallel && last > first) {
    ParallelFor(first, last, body);
    return;
  }
  for (int32_t i = first; i <= last; ++i) body(i);
}

// Calls Function with a TPixel type of the bitmap's pixel size.
template <typename Function>
void WithPixelType(const TLinearBitmap& bitmap, Function function) {
  switch (bitmap.PixelSize()) {
    case 1: function(TPixel<1>{}); break;
    case 2: function(TPixel<2>{}); break;
    case 3: function(TPixel<3>{}); break;
    case 4: function(TPixel<4>{}); break;
    default: RaiseUnsupportedPixelFormat();
  }
}

// Swaps two byte ranges through a small buffer: three memcpy calls run near memory speed,
// where a byte-wise swap does not.
void SwapBytes(uint8_t* a, uint8_t* b, int32_t count) {
  constexpr int32_t kChunk = 4096;
  uint8_t buffer[kChunk];
  for (int32_t done = 0; done < count; done += kChunk) {
    const size_t n = static_cast<size_t>(std::min(kChunk, count - done));
    std::memcpy(buffer, a + done, n);
    std::memcpy(a + done, b + done, n);
    std::memcpy(b + done, buffer, n);
  }
}

template <typename Pixel>
void ReverseRow(uint8_t* row, int32_t width) {
  Pixel* pixels = reinterpret_cast<Pixel*>(row);
  std::reverse(pixels, pixels + width);
}

// Pixels are reversed in blocks of this many: one 16-byte register of one-byte pixels, three of
// three-byte pixels.
constexpr int32_t kBlockPixels = 16;

#if defined(__x86_64__)
// Byte shuffles that reverse the order of 16 pixels of Size bytes (16 x Size bytes, Size parts
// of 16 bytes): output part Out takes from input part In the bytes whose mask entry is not
// negative.
constexpr std::array<int8_t, 16> ReverseMask(int32_t size, int32_t out, int32_t in) {
  std::array<int8_t, 16> mask{};
  for (int32_t b = 0; b < 16; ++b) {
    const int32_t k = 16 * out + b;
    const int32_t from = size * (kBlockPixels - 1 - k / size) + k % size;
    mask[b] = from / 16 == in ? static_cast<int8_t>(from % 16) : int8_t{-128};
  }
  return mask;
}

// The masks of every output part from every input part, and whether the pair shares any byte
// (pairs that do not are skipped).
template <int32_t kSize>
struct TReverseMasks {
  using TTable = std::array<std::array<std::array<int8_t, 16>, kSize>, kSize>;
  static constexpr TTable kMask = [] {
    TTable masks{};
    for (int32_t out = 0; out < kSize; ++out)
      for (int32_t in = 0; in < kSize; ++in) masks[out][in] = ReverseMask(kSize, out, in);
    return masks;
  }();
  static constexpr std::array<std::array<bool, kSize>, kSize> kUsed = [] {
    std::array<std::array<bool, kSize>, kSize> used{};
    for (int32_t out = 0; out < kSize; ++out)
      for (int32_t in = 0; in < kSize; ++in)
        for (const int8_t entry : kMask[out][in]) used[out][in] = used[out][in] || entry >= 0;
    return used;
  }();
};

// The 16 pixels of Size bytes at Source, in reverse order, into Dest (which may be Source).
template <int32_t kSize>
__attribute__((target("ssse3"))) inline void ReverseBlock(const uint8_t* source, uint8_t* dest) {
  using TMasks = TReverseMasks<kSize>;
  __m128i in[kSize];
  for (int32_t i = 0; i < kSize; ++i) in[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 16 * i));
  for (int32_t out = 0; out < kSize; ++out) {
    __m128i part = _mm_setzero_si128();
    for (int32_t i = 0; i < kSize; ++i) {
      if (!TMasks::kUsed[out][i]) continue;
      const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(TMasks::kMask[out][i].data()));
      part = _mm_or_si128(part, _mm_shuffle_epi8(in[i], mask));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + 16 * out), part);
  }
}

// Blocks of 16 pixels from both ends swap places reversed; the middle rest (fewer than 32
// pixels) goes pixel by pixel.
template <typename Pixel>
__attribute__((target("ssse3"))) void ReverseRowSsse3(uint8_t* row, int32_t width) {
  constexpr int32_t kBlockBytes = kBlockPixels * sizeof(Pixel);
  uint8_t* left = row;
  uint8_t* right = row + sizeof(Pixel) * static_cast<ptrdiff_t>(width);
  alignas(16) uint8_t block[kBlockBytes];
  while (right - left >= 2 * kBlockBytes) {
    right -= kBlockBytes;
    std::memcpy(block, left, kBlockBytes);
    ReverseBlock<sizeof(Pixel)>(right, left);
    ReverseBlock<sizeof(Pixel)>(block, right);
    left += kBlockBytes;
  }
  ReverseRow<Pixel>(left, static_cast<int32_t>((right - left) / static_cast<ptrdiff_t>(sizeof(Pixel))));
}

// Top pixel x and bottom pixel Width - 1 - x trade places, 16 at a time, the rest one by one.
template <typename Pixel>
__attribute__((target("ssse3"))) void SwapRowsReversedSsse3(uint8_t* top, uint8_t* bottom, int32_t width) {
  constexpr int32_t kBlockBytes = kBlockPixels * sizeof(Pixel);
  alignas(16) uint8_t block[kBlockBytes];
  int32_t x = 0;
  for (; x + kBlockPixels <= width; x += kBlockPixels) {
    uint8_t* topBlock = top + sizeof(Pixel) * static_cast<size_t>(x);
    uint8_t* bottomBlock = bottom + sizeof(Pixel) * static_cast<size_t>(width - x - kBlockPixels);
    std::memcpy(block, topBlock, kBlockBytes);
    ReverseBlock<sizeof(Pixel)>(bottomBlock, topBlock);
    ReverseBlock<sizeof(Pixel)>(block, bottomBlock);
  }
  Pixel* a = reinterpret_cast<Pixel*>(top) + x;
  Pixel* b = reinterpret_cast<Pixel*>(bottom) + (width - 1 - x);
  for (; x < width; ++x, ++a, --b) std::swap(*a, *b);
}

const bool kHaveSsse3 = __builtin_cpu_supports("ssse3");
#endif

// Reverses one row of Pixel, through byte shuffles where the processor has them.
template <typename Pixel>
void MirrorRow(uint8_t* row, int32_t width) {
#if defined(__x86_64__)
  if (kHaveSsse3) return ReverseRowSsse3<Pixel>(row, width);
#endif
  ReverseRow<Pixel>(row, width);
}

// Swaps row Top with row Bottom read backwards (Top != Bottom).
template <typename Pixel>
void SwapRowsReversed(uint8_t* top, uint8_t* bottom, int32_t width) {
#if defined(__x86_64__)
  if (kHaveSsse3) return SwapRowsReversedSsse3<Pixel>(top, bottom, width);
#endif
  Pixel* a = reinterpret_cast<Pixel*>(top);
  Pixel* b = reinterpret_cast<Pixel*>(bottom) + width - 1;
  for (int32_t x = 0; x < width; ++x, ++a, --b) std::swap(*a, *b);
}

// Moves one pixel. Three-byte pixels may go as one four-byte word when the byte after the source
// pixel is readable and the byte after the destination pixel is written afterwards anyway: one
// load and one store instead of two of each.
template <typename Pixel, bool Wide>
inline void MovePixel(const uint8_t* from, uint8_t* to) {
  if constexpr (Wide) {
    uint32_t word;
    std::memcpy(&word, from, 4);
    std::memcpy(to, &word, 4);
  } else {
    std::memcpy(to, from, sizeof(Pixel));
  }
}

// Square blocks of pixels are turned in registers: 8 x 8 of one-byte pixels, 8 x 8 of three- and
// four-byte pixels where the processor has AVX2, else 4 x 4 of these. Source rows are read at
// once, three-byte pixels widened to 32-bit lanes, transposed, and narrowed again. The
// destination rows of a block and the source rows and columns it reads:
struct TTurnBlock {
  uint8_t* out[8];         // destination row of source column FirstColumn + j
  const uint8_t* rows[8];  // source row of destination pixel Dx + k
  size_t columnOffset;     // byte offset of FirstColumn in a source row
  size_t outOffset;        // byte offset of Dx in a destination row
};

// Sides of the blocks without AVX2.
template <typename Pixel>
constexpr int32_t kBlockSide = sizeof(Pixel) == 1 ? 8 : 4;

// Source pixels a block of Side reads from each row: one load of 8 bytes of one-byte pixels,
// of 16 bytes (4 x 4) or 32 bytes (8 x 8) of larger ones, rounded up to whole pixels.
template <typename Pixel, int32_t kSide>
constexpr int32_t kReadPixels = sizeof(Pixel) == 1 ? 8 : (4 * kSide + sizeof(Pixel) - 1) / sizeof(Pixel);

// The source rows in the order of destination pixels: the row of pixel Dx is First[Dx x Step].
struct TSourceWalk {
  const uint8_t* const* first;
  ptrdiff_t step;
  const uint8_t* Row(int32_t dx) const { return first[dx * step]; }
};

// Whole blocks of Side pixels along destination pixels Dx..End-1, turned by Kernel; returns the
// first pixel left over. Inlined into callers compiled for the kernel's instructions.
// With Prefetch, each block also asks for the source bytes of the block one tile further on
// (while it is before WalkEnd): the column-wise reads defeat the processor's own prefetching,
// and without it a block of wide pixels mostly waits for memory. One-byte pixels, of which a
// band reads a single cache line per row, were slower with it.
template <int32_t kSide, size_t kPixelSize, void (*kKernel)(const TTurnBlock&), bool kPrefetch>
[[gnu::always_inline]] inline int32_t TurnBlockRun(TTurnBlock& block, TSourceWalk walk, int32_t dx, int32_t end,
                                                   int32_t walkEnd) {
  constexpr int32_t kReadBytes = kPixelSize == 1 ? 8 : 4 * kSide;
  for (; dx + kSide <= end; dx += kSide) {
    for (int32_t k = 0; k < kSide; ++k) block.rows[k] = walk.Row(dx + k);
    if (kPrefetch && dx + kTile + kSide <= walkEnd)
      for (int32_t k = 0; k < kSide; ++k) {
        const uint8_t* ahead = walk.Row(dx + kTile + k) + block.columnOffset;
        __builtin_prefetch(ahead);
        __builtin_prefetch(ahead + kReadBytes - 1);
      }
    block.outOffset = static_cast<size_t>(dx) * kPixelSize;
    kKernel(block);
  }
  return dx;
}

#if defined(__x86_64__)
// Size-byte pixels (3 or 4), 4 x 4; 16 bytes are read from each source row.
template <int32_t kSize>
__attribute__((target("ssse3"))) inline void TurnBlock4(const TTurnBlock& block) {
  const __m128i widen = _mm_setr_epi8(0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128);
  const __m128i narrow = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -128, -128, -128, -128);
  __m128i lanes[4];
  for (int32_t k = 0; k < 4; ++k) {
    lanes[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block.rows[k] + block.columnOffset));
    if constexpr (kSize == 3) lanes[k] = _mm_shuffle_epi8(lanes[k], widen);
  }
  const __m128i low01 = _mm_unpacklo_epi32(lanes[0], lanes[1]), low23 = _mm_unpacklo_epi32(lanes[2], lanes[3]);
  const __m128i high01 = _mm_unpackhi_epi32(lanes[0], lanes[1]), high23 = _mm_unpackhi_epi32(lanes[2], lanes[3]);
  const __m128i columns[4] = {_mm_unpacklo_epi64(low01, low23), _mm_unpackhi_epi64(low01, low23),
                              _mm_unpacklo_epi64(high01, high23), _mm_unpackhi_epi64(high01, high23)};
  for (int32_t j = 0; j < 4; ++j) {
    uint8_t* to = block.out[j] + block.outOffset;
    if constexpr (kSize == 4) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to), columns[j]);
    } else {
      const __m128i packed = _mm_shuffle_epi8(columns[j], narrow);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(to), packed);
      const auto last = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(packed, 8)));
      std::memcpy(to + 8, &last, 4);
    }
  }
}

// Size-byte pixels (3 or 4), 8 x 8; 32 bytes are read from each source row. Three-byte rows are
// spread so that each 128-bit half holds four pixels (bytes 0-15 and 12-27), widened and
// transposed like four-byte ones, then each column's 2 x 12 bytes are packed into 24.
template <int32_t kSize>
__attribute__((target("avx2"))) inline void TurnBlock8Avx2(const TTurnBlock& block) {
  const __m256i spread = _mm256_setr_epi32(0, 1, 2, 3, 3, 4, 5, 6);
  const __m256i widen = _mm256_setr_epi8(0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128, 0, 1, 2, -128, 3,
                                         4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128);
  const __m256i narrow = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -128, -128, -128, -128, 0, 1, 2, 4, 5,
                                          6, 8, 9, 10, 12, 13, 14, -128, -128, -128, -128);
  const __m256i pack = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7);
  __m256 lanes[8];
  for (int32_t k = 0; k < 8; ++k) {
    __m256i row = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block.rows[k] + block.columnOffset));
    if constexpr (kSize == 3) row = _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(row, spread), widen);
    lanes[k] = _mm256_castsi256_ps(row);
  }
  TransposeEightByEight(lanes);
  for (int32_t j = 0; j < 8; ++j) {
    uint8_t* to = block.out[j] + block.outOffset;
    const __m256i column = _mm256_castps_si256(lanes[j]);
    if constexpr (kSize == 4) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), column);
    } else {
      const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(column, narrow), pack);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm256_castsi256_si128(packed));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(to + 16), _mm256_extracti128_si256(packed, 1));
    }
  }
}

// One-byte pixels: eight 8-byte source pieces interleaved in three rounds (bytes, pairs,
// quads) give the eight columns, two to a register.
inline void TurnBlock8(const TTurnBlock& block) {
  __m128i rows[8];
  for (int32_t k = 0; k < 8; ++k)
    rows[k] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(block.rows[k] + block.columnOffset));
  __m128i pairs[4], quads[4];
  for (int32_t k = 0; k < 4; ++k) pairs[k] = _mm_unpacklo_epi8(rows[2 * k], rows[2 * k + 1]);
  quads[0] = _mm_unpacklo_epi16(pairs[0], pairs[1]);  // columns 0-3 of rows 0-3
  quads[1] = _mm_unpackhi_epi16(pairs[0], pairs[1]);  // columns 4-7 of rows 0-3
  quads[2] = _mm_unpacklo_epi16(pairs[2], pairs[3]);  // columns 0-3 of rows 4-7
  quads[3] = _mm_unpackhi_epi16(pairs[2], pairs[3]);  // columns 4-7 of rows 4-7
  const __m128i columns[4] = {_mm_unpacklo_epi32(quads[0], quads[2]), _mm_unpackhi_epi32(quads[0], quads[2]),
                              _mm_unpacklo_epi32(quads[1], quads[3]), _mm_unpackhi_epi32(quads[1], quads[3])};
  for (int32_t j = 0; j < 4; ++j) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(block.out[2 * j] + block.outOffset), columns[j]);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(block.out[2 * j + 1] + block.outOffset), _mm_srli_si128(columns[j], 8));
  }
}

// The runs of blocks, each compiled for its kernel's instructions.
template <int32_t kSize>
__attribute__((target("avx2"))) int32_t TurnBlocks8Avx2(TTurnBlock& block, TSourceWalk walk, int32_t dx, int32_t end,
                                                        int32_t walkEnd) {
  return TurnBlockRun<8, kSize, TurnBlock8Avx2<kSize>, true>(block, walk, dx, end, walkEnd);
}
template <int32_t kSize>
__attribute__((target("ssse3"))) int32_t TurnBlocks4Ssse3(TTurnBlock& block, TSourceWalk walk, int32_t dx, int32_t end,
                                                          int32_t walkEnd) {
  return TurnBlockRun<4, kSize, TurnBlock4<kSize>, true>(block, walk, dx, end, walkEnd);
}
int32_t TurnByteBlocks8(TTurnBlock& block, TSourceWalk walk, int32_t dx, int32_t end, int32_t walkEnd) {
  return TurnBlockRun<8, 1, TurnBlock8, false>(block, walk, dx, end, walkEnd);
}
#endif

// Writes the destination rows of one band of tiles. Destination (dx, dy) comes from source
// column Column(dy), row Row(dx); the source is read one tile at a time, in blocks of Side x Side
// pixels where the processor can.
template <typename Pixel, bool Left, int32_t kSide>
class TBandTurner {
public:
  TBandTurner(const std::vector<const uint8_t*>& source, int32_t sourceWidth, TLinearBitmap& dest)
      : source_(source.data()),
        sourceHeight_(static_cast<int32_t>(source.size())),
        sourceWidth_(sourceWidth),
        dest_(dest) {}

  void Turn(int32_t band) {
    const int32_t firstRow = band * kBand;
    const int32_t endRow = std::min(firstRow + kBand, dest_.Height());
    for (int32_t tileX = 0; tileX < dest_.Width(); tileX += kTile) {
      const int32_t endX = std::min(tileX + kTile, dest_.Width());
      int32_t dy = firstRow;
      for (; dy + kSide <= endRow; dy += kSide) TurnRowGroup(dy, tileX, endX);
      for (; dy < endRow; ++dy) TurnRowPart(dy, tileX, endX);
    }
  }

private:
  int32_t ColumnOf(int32_t dy) const { return Left ? sourceWidth_ - 1 - dy : dy; }
  const uint8_t* SourceRowOf(int32_t dx) const {
    return source_[static_cast<size_t>(Left ? dx : sourceHeight_ - 1 - dx)];
  }
  TSourceWalk Walk() const { return Left ? TSourceWalk{source_, 1} : TSourceWalk{source_ + sourceHeight_ - 1, -1}; }

  // Destination rows Dy..Dy+Side-1, pixels First..End-1: whole blocks in registers where the
  // processor and the source row allow, the rest pixel by pixel.
  void TurnRowGroup(int32_t dy, int32_t first, int32_t end) {
    int32_t dx = first;
    const int32_t firstColumn = std::min(ColumnOf(dy), ColumnOf(dy + kSide - 1));
    if (firstColumn + kReadPixels<Pixel, kSide> <= sourceWidth_) {
      TTurnBlock block{};
      for (int32_t j = 0; j < kSide; ++j) block.out[j] = dest_.Row(Left ? dy + kSide - 1 - j : dy + j);
      block.columnOffset = static_cast<size_t>(firstColumn) * sizeof(Pixel);
      dx = TurnBlocks(block, dx, end);
    }
    for (int32_t r = 0; r < kSide; ++r) TurnRowPart(dy + r, dx, end);
  }

  // The blocks along Dx..End-1 that this pixel size and processor turn in registers; returns
  // the first pixel left.
  int32_t TurnBlocks([[maybe_unused]] TTurnBlock& block, int32_t dx, [[maybe_unused]] int32_t end) const {
#if defined(__x86_64__)
    constexpr int32_t kSize = sizeof(Pixel);
    if constexpr (kSize == 1) return TurnByteBlocks8(block, Walk(), dx, end, dest_.Width());
    if constexpr ((kSize == 3 || kSize == 4) && kSide == 8)
      return TurnBlocks8Avx2<kSize>(block, Walk(), dx, end, dest_.Width());
    if constexpr ((kSize == 3 || kSize == 4) && kSide == 4) {
      if (kHaveSsse3) return TurnBlocks4Ssse3<kSize>(block, Walk(), dx, end, dest_.Width());
    }
#endif
    return dx;
  }

  // Destination pixels First..End-1 of row Dy. Three-byte pixels move as words while both the
  // source column and the destination pixel have a next pixel in their own rows; the row is
  // written left to right, so each word's spare byte is overwritten by the following pixel.
  void TurnRowPart(int32_t dy, int32_t first, int32_t end) {
    const int32_t column = ColumnOf(dy);
    const size_t offset = static_cast<size_t>(column) * sizeof(Pixel);
    uint8_t* out = dest_.Row(dy);
    int32_t x = first;
    if constexpr (sizeof(Pixel) == 3) {
      const int32_t wideEnd = column == sourceWidth_ - 1 ? first : std::min(end, dest_.Width() - 1);
      for (; x < wideEnd; ++x) MovePixel<Pixel, true>(SourceRowOf(x) + offset, out + 3 * x);
    }
    for (; x < end; ++x) MovePixel<Pixel, false>(SourceRowOf(x) + offset, out + sizeof(Pixel) * x);
  }

  const uint8_t* const* source_;
  int32_t sourceHeight_, sourceWidth_;
  TLinearBitmap& dest_;
};

template <typename Pixel, bool Left, int32_t kSide>
void TurnBands(const TLinearBitmap& bitmap, TLinearBitmap& turned) {
  const std::vector<const uint8_t*> source = RowPointers(bitmap);
  const int32_t bands = (turned.Height() + kBand - 1) / kBand;
  ForRange(RunsInParallel(bitmap), 0, bands - 1,
           [&](int32_t band) { TBandTurner<Pixel, Left, kSide>(source, bitmap.Width(), turned).Turn(band); });
}

template <bool Left>
void QuarterTurn(TLinearBitmap& bitmap) {
  if (!bitmap.HasImage()) return;
  TLinearBitmap turned(bitmap.Height(), bitmap.Width(), bitmap.PixelFormat());
  if (bitmap.Palette()) std::copy_n(bitmap.Palette(), kPaletteEntryCount, turned.Palette());
  WithPixelType(bitmap, [&]<typename Pixel>(Pixel) {
    if (sizeof(Pixel) >= 3 && ProcessorHasAvx2()) return TurnBands<Pixel, Left, 8>(bitmap, turned);
    TurnBands<Pixel, Left, kBlockSide<Pixel>>(bitmap, turned);
  });
  bitmap.MoveFrom(turned);
}

}  // namespace

void MirrorBitmap(TLinearBitmap& bitmap) {
  if (!bitmap.HasImage()) return;
  WithPixelType(bitmap, [&]<typename Pixel>(Pixel) {
    ForRange(RunsInParallel(bitmap), 0, bitmap.Height() - 1,
             [&](int32_t y) { MirrorRow<Pixel>(bitmap.Row(y), bitmap.Width()); });
  });
}

void FlipBitmap(TLinearBitmap& bitmap) {
  if (!bitmap.HasImage()) return;
  const int32_t rowBytes = bitmap.Width() * bitmap.PixelSize();
  const int32_t height = bitmap.Height();
  ForRange(RunsInParallel(bitmap), 0, height / 2 - 1,
           [&](int32_t y) { SwapBytes(bitmap.Row(y), bitmap.Row(height - 1 - y), rowBytes); });
}

void Rotate180(TLinearBitmap& bitmap) {
  if (!bitmap.HasImage()) return;
  const int32_t height = bitmap.Height();
  WithPixelType(bitmap, [&]<typename Pixel>(Pixel) {
    ForRange(RunsInParallel(bitmap), 0, height / 2 - 1,
             [&](int32_t y) { SwapRowsReversed<Pixel>(bitmap.Row(y), bitmap.Row(height - 1 - y), bitmap.Width()); });
    if (height % 2 == 1) MirrorRow<Pixel>(bitmap.Row(height / 2), bitmap.Width());
  });
}

void RotateLeft90(TLinearBitmap& bitmap) { QuarterTurn<true>(bitmap); }

void RotateRight90(TLinearBitmap& bitmap) { QuarterTurn<false>(bitmap); }

}  // namespace pixtrel
