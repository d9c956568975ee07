#include "streams/Adler32.h"

#include <emmintrin.h>  // SSE2: part of every x86-64 processor

namespace pixtrel {

namespace {
constexpr uint32_t kAdlerBase = 65521;
// The largest n such that 255 n (n + 1) / 2 + (n + 1) (base - 1) fits in 32 bits: this many bytes
// can be summed before the two sums must be reduced.
constexpr size_t kAdlerRun = 5552;
constexpr size_t kBlock = 32;

uint32_t HorizontalSum(__m128i v) {
  v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
  v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
  return static_cast<uint32_t>(_mm_cvtsi128_si32(v));
}

// Adds Blocks whole 32-byte blocks (at most kAdlerRun / 32) to the sums, leaving them
// unreduced. Per block: s2 += 32 s1 + sum of (32 - i) byte[i]; s1 += sum of the bytes.
void AddBlocks(const uint8_t* bytes, size_t blocks, uint32_t& s1, uint64_t& s2) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i weights0 = _mm_setr_epi16(32, 31, 30, 29, 28, 27, 26, 25);
  const __m128i weights1 = _mm_setr_epi16(24, 23, 22, 21, 20, 19, 18, 17);
  const __m128i weights2 = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
  const __m128i weights3 = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
  __m128i sum = zero;        // byte sums of the blocks so far
  __m128i sumBefore = zero;  // for each block, the byte sums of the blocks before it
  __m128i weighted = zero;
  for (size_t k = 0; k < blocks; ++k, bytes += kBlock) {
    sumBefore = _mm_add_epi32(sumBefore, sum);
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16));
    sum = _mm_add_epi32(sum, _mm_add_epi32(_mm_sad_epu8(a, zero), _mm_sad_epu8(b, zero)));
    weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(a, zero), weights0));
    weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(a, zero), weights1));
    weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(b, zero), weights2));
    weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(b, zero), weights3));
  }
  s2 += uint64_t{kBlock} * blocks * s1 + uint64_t{kBlock} * HorizontalSum(sumBefore) + HorizontalSum(weighted);
  s1 += HorizontalSum(sum);
}

}  // namespace

void AdlerInit(TAdler32& adler) {
  adler.S1 = 1;
  adler.S2 = 0;
}

void AdlerUpdateByte(TAdler32& adler, uint8_t value) {
  adler.S1 += value;
  if (adler.S1 > kAdlerBase - 1) adler.S1 -= kAdlerBase;
  adler.S2 += adler.S1;
  if (adler.S2 > kAdlerBase - 1) adler.S2 -= kAdlerBase;
}

void AdlerUpdate(TAdler32& adler, const void* buffer, size_t count) {
  const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
  uint32_t s1 = adler.S1;
  uint32_t s2 = adler.S2;
  // Summing a run and reducing once gives the same residues as reducing after every byte.
  while (count > 0) {
    size_t run = count < kAdlerRun ? count : kAdlerRun;
    count -= run;
    const size_t blocks = run / kBlock;
    if (blocks > 0) {
      uint64_t wide = s2;
      AddBlocks(bytes, blocks, s1, wide);
      s2 = static_cast<uint32_t>(wide % kAdlerBase);
      bytes += blocks * kBlock;
      run -= blocks * kBlock;
    }
    while (run >= 8) {
      for (int i = 0; i < 8; ++i) {
        s1 += bytes[i];
        s2 += s1;
      }
      bytes += 8;
      run -= 8;
    }
    while (run-- > 0) {
      s1 += *bytes++;
      s2 += s1;
    }
    s1 %= kAdlerBase;
    s2 %= kAdlerBase;
  }
  adler.S1 = s1;
  adler.S2 = s2;
}

uint32_t AdlerChecksum(const TAdler32& adler) { return (adler.S2 << 16) | adler.S1; }

uint32_t AdlerValue(const TAdler32& adler) { return __builtin_bswap32(AdlerChecksum(adler)); }

}  // namespace pixtrel
