#include "image/QuarterTurns.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/RowPointers.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace pixtrel {

namespace {

// Images smaller than this are turned on the calling thread: starting threads costs more.
constexpr int64_t kParallelBytes = 1 << 20;
// Quarter turns read the source column-wise; square tiles of this many pixels keep the rows a
// tile touches in the cache while it is written.
constexpr int32_t kTile = 64;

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

#if defined(__x86_64__)
// Byte shuffles that reverse the order of 16 three-byte pixels (48 bytes, three 16-byte parts):
// output part Out takes from input part In the bytes whose mask entry is not negative.
constexpr std::array<int8_t, 16> ReverseMask(int32_t out, int32_t in) {
  std::array<int8_t, 16> mask{};
  for (int32_t b = 0; b < 16; ++b) {
    const int32_t k = 16 * out + b;
    const int32_t from = 3 * (15 - k / 3) + k % 3;
    mask[b] = from / 16 == in ? static_cast<int8_t>(from % 16) : int8_t{-128};
  }
  return mask;
}

template <int32_t kOut>
__attribute__((target("ssse3"))) inline __m128i ReversedPart(const __m128i (&in)[3]) {
  static constexpr std::array<int8_t, 16> kMasks[3] = {ReverseMask(kOut, 0), ReverseMask(kOut, 1),
                                                       ReverseMask(kOut, 2)};
  __m128i part = _mm_setzero_si128();
  for (int32_t i = 0; i < 3; ++i)
    part = _mm_or_si128(part,
                        _mm_shuffle_epi8(in[i], _mm_loadu_si128(reinterpret_cast<const __m128i*>(kMasks[i].data()))));
  return part;
}

// The 48 bytes at Source, pixels in reverse order, into Dest (which may be Source).
__attribute__((target("ssse3"))) inline void ReverseBlock48(const uint8_t* source, uint8_t* dest) {
  const __m128i in[3] = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(source)),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 16)),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 32))};
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dest), ReversedPart<0>(in));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + 16), ReversedPart<1>(in));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + 32), ReversedPart<2>(in));
}

// Three-byte pixels: blocks of 16 from both ends swap places reversed, the middle rest (fewer
// than 32 pixels) pixel by pixel.
__attribute__((target("ssse3"))) void ReverseRowBgr24Ssse3(uint8_t* row, int32_t width) {
  uint8_t* left = row;
  uint8_t* right = row + 3 * static_cast<ptrdiff_t>(width);
  alignas(16) uint8_t block[48];
  while (right - left >= 96) {
    right -= 48;
    std::memcpy(block, left, 48);
    ReverseBlock48(right, left);
    ReverseBlock48(block, right);
    left += 48;
  }
  ReverseRow<TPixel<3>>(left, static_cast<int32_t>((right - left) / 3));
}

const bool kHaveSsse3 = __builtin_cpu_supports("ssse3");
#endif

// Reverses one row of Pixel; three-byte pixels through byte shuffles where the processor has them.
template <typename Pixel>
void MirrorRow(uint8_t* row, int32_t width) {
#if defined(__x86_64__)
  if constexpr (sizeof(Pixel) == 3) {
    if (kHaveSsse3) return ReverseRowBgr24Ssse3(row, width);
  }
#endif
  ReverseRow<Pixel>(row, width);
}

// Swaps row Top with row Bottom read backwards (Top != Bottom).
template <typename Pixel>
void SwapRowsReversed(uint8_t* top, uint8_t* bottom, int32_t width) {
  Pixel* a = reinterpret_cast<Pixel*>(top);
  Pixel* b = reinterpret_cast<Pixel*>(bottom) + width - 1;
  for (int32_t x = 0; x < width; ++x, ++a, --b) std::swap(*a, *b);
}

// Writes the destination rows of one band of tiles. Destination (dx, dy) comes from source
// column Column(dy), row Row(dx); the source is read one tile at a time.
template <typename Pixel, bool Left>
void TurnBand(const std::vector<const uint8_t*>& source, int32_t sourceWidth, TLinearBitmap& dest, int32_t band) {
  const int32_t sourceHeight = static_cast<int32_t>(source.size());
  const int32_t firstRow = band * kTile;
  const int32_t lastRow = std::min(firstRow + kTile, dest.Height()) - 1;
  for (int32_t tileX = 0; tileX < dest.Width(); tileX += kTile) {
    const int32_t endX = std::min(tileX + kTile, dest.Width());
    for (int32_t dy = firstRow; dy <= lastRow; ++dy) {
      Pixel* out = reinterpret_cast<Pixel*>(dest.Row(dy));
      const int32_t column = Left ? sourceWidth - 1 - dy : dy;
      for (int32_t dx = tileX; dx < endX; ++dx) {
        const int32_t row = Left ? dx : sourceHeight - 1 - dx;
        out[dx] = reinterpret_cast<const Pixel*>(source[static_cast<size_t>(row)])[column];
      }
    }
  }
}

template <bool Left>
void QuarterTurn(TLinearBitmap& bitmap) {
  if (!bitmap.HasImage()) return;
  TLinearBitmap turned(bitmap.Height(), bitmap.Width(), bitmap.PixelFormat());
  if (bitmap.Palette()) std::copy_n(bitmap.Palette(), kPaletteEntryCount, turned.Palette());
  const std::vector<const uint8_t*> source = RowPointers(bitmap);
  const int32_t bands = (turned.Height() + kTile - 1) / kTile;
  WithPixelType(bitmap, [&]<typename Pixel>(Pixel) {
    ForRange(RunsInParallel(bitmap), 0, bands - 1,
             [&](int32_t band) { TurnBand<Pixel, Left>(source, bitmap.Width(), turned, band); });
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
    if (height % 2 == 1) ReverseRow<Pixel>(bitmap.Row(height / 2), bitmap.Width());
  });
}

void RotateLeft90(TLinearBitmap& bitmap) { QuarterTurn<true>(bitmap); }

void RotateRight90(TLinearBitmap& bitmap) { QuarterTurn<false>(bitmap); }

}  // namespace pixtrel
