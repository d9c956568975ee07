#include "processing/tone/ApplyMap.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"

namespace pixtrel {

namespace {

// Above this much pixel data the rows are split over the cores.
constexpr int64_t kParallelBytes = 2 << 20;
// Rows per block at least, so that a block moves a useful amount of memory.
constexpr int32_t kMinRowsPerBlock = 8;

// Contiguous bytes, eight at a time through one 64-bit load and store.
void MapBytesScalar(const TLut& lut, const uint8_t* source, uint8_t* target, int64_t count) {
  int64_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t in;
    std::memcpy(&in, source + i, 8);
    const uint64_t out = uint64_t{lut[in & 255]} | uint64_t{lut[(in >> 8) & 255]} << 8 |
                         uint64_t{lut[(in >> 16) & 255]} << 16 | uint64_t{lut[(in >> 24) & 255]} << 24 |
                         uint64_t{lut[(in >> 32) & 255]} << 32 | uint64_t{lut[(in >> 40) & 255]} << 40 |
                         uint64_t{lut[(in >> 48) & 255]} << 48 | uint64_t{lut[in >> 56]} << 56;
    std::memcpy(target + i, &out, 8);
  }
  for (; i < count; ++i) target[i] = lut[source[i]];
}

#if defined(__x86_64__)
// 64 bytes at a time where the processor has byte permutes across two registers: the table's
// halves 0..127 and 128..255 are each two 64-byte registers, every byte is looked up in both
// halves by its low seven bits, and its top bit picks the half. Byte for byte the same as the
// scalar loop.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void MapBytesPermute(const TLut& lut, const uint8_t* source,
                                                                            uint8_t* target, int64_t count) {
  const __m512i lowHalfA = _mm512_loadu_si512(lut.data()), lowHalfB = _mm512_loadu_si512(lut.data() + 64);
  const __m512i highHalfA = _mm512_loadu_si512(lut.data() + 128), highHalfB = _mm512_loadu_si512(lut.data() + 192);
  int64_t i = 0;
  for (; i + 64 <= count; i += 64) {
    const __m512i in = _mm512_loadu_si512(source + i);
    const __m512i low = _mm512_permutex2var_epi8(lowHalfA, in, lowHalfB);
    const __m512i high = _mm512_permutex2var_epi8(highHalfA, in, highHalfB);
    _mm512_storeu_si512(target + i, _mm512_mask_blend_epi8(_mm512_movepi8_mask(in), low, high));
  }
  MapBytesScalar(lut, source + i, target + i, count - i);
}

const bool kHavePermute =
    __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
#endif

std::atomic<bool> wideLookupAllowed{true};

void MapBytes(const TLut& lut, const uint8_t* source, uint8_t* target, int64_t count) {
#if defined(__x86_64__)
  if (kHavePermute && wideLookupAllowed.load(std::memory_order_relaxed))
    return MapBytesPermute(lut, source, target, count);
#endif
  MapBytesScalar(lut, source, target, count);
}

// One byte of each pixel.
void MapStrided(const TLut& lut, const uint8_t* source, uint8_t* target, int64_t pixels, int32_t stride) {
  for (int64_t i = 0; i < pixels; ++i, source += stride, target += stride) *target = lut[*source];
}

void RequireMapFormat(const TLinearBitmap& bitmap, int32_t channel) {
  const TPixelFormat format = bitmap.PixelFormat();
  if (format != TPixelFormat::Indexed8 && format != TPixelFormat::Bgr24 && format != TPixelFormat::Bgrx32)
    RaiseUnsupportedPixelFormat();
  if (channel < kChannelBlue || channel > kChannelAllBytes) throw Exception("Invalid channel");
}

void MapRow(const TLut& lut, const uint8_t* source, uint8_t* target, int32_t width, int32_t pixelSize,
            int32_t channel) {
  if (pixelSize == 3 && channel == kChannelAllBytes) return MapBytes(lut, source, target, int64_t{width} * 3);
  if (pixelSize == 1) return MapBytes(lut, source, target, width);
  if (channel != kChannelAllBytes) return MapStrided(lut, source + channel, target + channel, width, pixelSize);
  for (int32_t c = 0; c < 3; ++c) MapStrided(lut, source + c, target + c, width, pixelSize);
}

void MapRows(const TLut& lut, const TLinearBitmap& source, TLinearBitmap& target, int32_t channel) {
  if (!target.HasImage()) return;
  const int32_t width = target.Width(), pixelSize = target.PixelSize();
  // Rows one by one (a file-mapped bitmap maps each row in through Row()).
  auto mapBlockOfRows = [&](int32_t first, int32_t last) {
    for (int32_t y = first; y <= last; ++y) MapRow(lut, source.Row(y), target.Row(y), width, pixelSize, channel);
  };
  const int32_t height = target.Height();
  const int32_t blocks = int64_t{target.Size()} > kParallelBytes
                             ? std::max(1, std::min(WorkerThreadCount(1, 16), height / kMinRowsPerBlock))
                             : 1;
  if (blocks == 1) return mapBlockOfRows(0, height - 1);
  ParallelFor(0, blocks - 1, [&](int32_t block) {
    mapBlockOfRows(static_cast<int32_t>(int64_t{height} * block / blocks),
                   static_cast<int32_t>(int64_t{height} * (block + 1) / blocks) - 1);
  });
}

}  // namespace

bool AllowWideTableLookup(bool allowed) { return wideLookupAllowed.exchange(allowed); }

void ApplyMapToBitmap(const TLut& lut, TLinearBitmap& bitmap, int32_t channel) {
  RequireMapFormat(bitmap, channel);
  MapRows(lut, bitmap, bitmap, channel);
}

void ApplyMapToPalette(const TLut& lut, std::span<TPaletteEntry> palette, int32_t channel) {
  if (channel < kChannelBlue || channel > kChannelAllBytes) throw Exception("Invalid channel");
  for (TPaletteEntry& entry : palette) {
    if (channel == kChannelBlue || channel == kChannelAllBytes) entry.Blue = lut[entry.Blue];
    if (channel == kChannelGreen || channel == kChannelAllBytes) entry.Green = lut[entry.Green];
    if (channel == kChannelRed || channel == kChannelAllBytes) entry.Red = lut[entry.Red];
  }
}

void ApplyMapFrom(const TLut& lut, const TLinearBitmap& source, TLinearBitmap& bitmap, int32_t channel) {
  RequireMapFormat(bitmap, channel);
  if (source.PixelFormat() != bitmap.PixelFormat() || source.Width() != bitmap.Width() ||
      source.Height() != bitmap.Height() || source.HasImage() != bitmap.HasImage())
    RaiseInvalidBitmapSize();
  MapRows(lut, source, bitmap, channel);
}

}  // namespace pixtrel
