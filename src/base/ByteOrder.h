/*
 * Integers are assembled and split byte by byte with shifts, so results do not depend on the
 * host's byte order and need no aligned access.
 */
#pragma once
// Little-endian reads and writes of unaligned integers in byte buffers.
#include <cstdint>
#include <cstring>

namespace pixtrel {

inline uint16_t ReadLE16(const uint8_t* p) noexcept { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t ReadLE32(const uint8_t* p) noexcept {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
// Reinterprets the unsigned value, so bytes FF FF FF FF read as -1.
inline int32_t ReadLE32Signed(const uint8_t* p) noexcept { return static_cast<int32_t>(ReadLE32(p)); }
inline void WriteLE16(uint8_t* p, uint16_t v) noexcept {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void WriteLE32(uint8_t* p, uint32_t v) noexcept {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace pixtrel
