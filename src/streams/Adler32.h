#pragma once
// Adler-32 checksum of RFC 1950, the trailer of zlib-wrapped deflate data (PNG).
#include <cstddef>
#include <cstdint>

namespace pixtrel {

struct TAdler32 {
  uint32_t S1 = 1;
  uint32_t S2 = 0;
};

// s1 = 1, s2 = 0.
void AdlerInit(TAdler32& adler);
// Adds Count bytes; both sums stay reduced modulo 65521 after every call.
void AdlerUpdate(TAdler32& adler, const void* buffer, size_t count);
void AdlerUpdateByte(TAdler32& adler, uint8_t value);
// (s2 << 16) | s1 with its bytes reversed: stored in memory order it is the big-endian trailer.
uint32_t AdlerValue(const TAdler32& adler);
// (s2 << 16) | s1, the checksum as a number.
uint32_t AdlerChecksum(const TAdler32& adler);

}  // namespace pixtrel
