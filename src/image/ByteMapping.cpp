#include "image/ByteMapping.h"

#include <atomic>
#include <cstring>

#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace pixtrel {

namespace {

using TByteTable = std::array<uint8_t, 256>;

// Contiguous bytes, eight at a time through one 64-bit load and store.
void MapBytesScalar(const TByteTable& lut, const uint8_t* source, uint8_t* target, int64_t count) {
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
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void MapBytesPermute(const TByteTable& lut,
                                                                            const uint8_t* source, uint8_t* target,
                                                                            int64_t count) {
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

// Above this much pixel data the rows are split over the cores.
constexpr int64_t kParallelBytes = 2 << 20;
// Rows per block at least, so that a block moves a useful amount of memory.
constexpr int32_t kMinRowsPerBlock = 8;

}  // namespace

void MapBytes(const TByteTable& lut, const uint8_t* source, uint8_t* target, int64_t count) {
#if defined(__x86_64__)
  if (kHavePermute && wideLookupAllowed.load(std::memory_order_relaxed))
    return MapBytesPermute(lut, source, target, count);
#endif
  MapBytesScalar(lut, source, target, count);
}

bool AllowWideTableLookup(bool allowed) { return wideLookupAllowed.exchange(allowed); }

void MapImageBytes(const TByteTable& table, TLinearBitmap& bitmap) {
  if (!bitmap.HasImage()) return;
  const int64_t rowBytes = int64_t{bitmap.Width()} * bitmap.PixelSize();
  if (bitmap.Size() <= kParallelBytes) {
    for (int32_t y = 0; y < bitmap.Height(); ++y) MapBytes(table, bitmap.Row(y), bitmap.Row(y), rowBytes);
    return;
  }
  ParallelFor(
      0, bitmap.Height() - 1, [&](int32_t y) { MapBytes(table, bitmap.Row(y), bitmap.Row(y), rowBytes); },
      kMinRowsPerBlock);
}

}  // namespace pixtrel
