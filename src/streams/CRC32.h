#pragma once
// The reflected CRC-32 of ISO 3309 (polynomial 0xEDB88320) used by PNG chunks and zip/gzip.
#include <cstddef>
#include <cstdint>

namespace pixtrel {

constexpr uint32_t kCRC32Preset = 0xFFFFFFFFu;

// Advances a CRC register (not inverted) over Count bytes; start from kCRC32Preset and invert
// the final register to get the checksum.
uint32_t CRC32Update(uint32_t crcRegister, const void* buffer, size_t count);
// The same with tables only; CRC32Update uses carry-less multiplication where the processor
// has it.
uint32_t CRC32UpdatePortable(uint32_t crcRegister, const void* buffer, size_t count);

// The finished checksum of one buffer.
inline uint32_t CRC32Of(const void* buffer, size_t count) { return ~CRC32Update(kCRC32Preset, buffer, count); }

}  // namespace pixtrel
