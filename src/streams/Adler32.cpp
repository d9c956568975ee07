#include "streams/Adler32.h"

namespace pixtrel {

namespace {
constexpr uint32_t kAdlerBase = 65521;
// The largest n such that 255 n (n + 1) / 2 + (n + 1) (base - 1) fits in 32 bits: this many bytes
// can be summed before the two sums must be reduced.
constexpr size_t kAdlerRun = 5552;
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
