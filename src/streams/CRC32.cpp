#include "streams/CRC32.h"

#include <array>
#include <bit>
#include <cstring>

namespace pixtrel {

static_assert(std::endian::native == std::endian::little, "the sliced CRC reads little-endian words");

namespace {

// Eight tables for slicing by eight bytes: table 0 is the classic byte table, table k advances a
// byte that is k positions further from the end of the word.
using CRCTables = std::array<std::array<uint32_t, 256>, 8>;

constexpr CRCTables MakeTables() {
  CRCTables tables{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tables[0][n] = c;
  }
  for (uint32_t n = 0; n < 256; ++n) {
    for (int t = 1; t < 8; ++t) {
      const uint32_t previous = tables[t - 1][n];
      tables[t][n] = tables[0][previous & 0xFF] ^ (previous >> 8);
    }
  }
  return tables;
}

constexpr CRCTables kTables = MakeTables();

}  // namespace

uint32_t CRC32Update(uint32_t crc, const void* buffer, size_t count) {
  const uint8_t* p = static_cast<const uint8_t*>(buffer);
  while (count >= 8) {
    uint32_t low;
    uint32_t high;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + 4, 4);
    low ^= crc;  // little-endian host: the first byte is the low byte
    crc = kTables[7][low & 0xFF] ^ kTables[6][(low >> 8) & 0xFF] ^ kTables[5][(low >> 16) & 0xFF] ^
          kTables[4][low >> 24] ^ kTables[3][high & 0xFF] ^ kTables[2][(high >> 8) & 0xFF] ^
          kTables[1][(high >> 16) & 0xFF] ^ kTables[0][high >> 24];
    p += 8;
    count -= 8;
  }
  while (count-- > 0) crc = kTables[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
  return crc;
}

}  // namespace pixtrel
