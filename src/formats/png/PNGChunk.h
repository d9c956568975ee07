#pragma once
// Building blocks of the PNG file layout shared by the reader and the writer.
#include <cstdint>
#include <cstring>

#include "base/Exceptions.h"

namespace pixtrel::png {

// Exception "Invalid PNG data": a file that breaks the format's rules.
[[noreturn]] inline void InvalidData() { throw Exception("Invalid PNG data"); }

constexpr uint8_t kPNGSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr uint8_t kMNGSignature[8] = {138, 77, 78, 71, 13, 10, 26, 10};

// A chunk type as the big-endian number of its four letters.
constexpr uint32_t ChunkType(const char (&name)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(name[0])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(name[1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(name[2])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(name[3]));
}

constexpr uint32_t kIHDR = ChunkType("IHDR");
constexpr uint32_t kPLTE = ChunkType("PLTE");
constexpr uint32_t kIDAT = ChunkType("IDAT");
constexpr uint32_t kIEND = ChunkType("IEND");
constexpr uint32_t kgAMA = ChunkType("gAMA");
constexpr uint32_t ktRNS = ChunkType("tRNS");
constexpr uint32_t kMHDR = ChunkType("MHDR");
constexpr uint32_t kMEND = ChunkType("MEND");
constexpr uint32_t kDEFI = ChunkType("DEFI");

// Bit 5 of the first letter: a chunk a reader may ignore.
constexpr bool IsAncillary(uint32_t type) { return (type >> 24) & 0x20; }

// Chunk lengths of 2^31 and more are not PNG.
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFF;

// Filter method 64 of MNG: colour channels stored as differences from green.
constexpr uint8_t kIntrapixelDifferencing = 64;

inline uint32_t ReadBE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
         p[3];
}
inline uint16_t ReadBE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
inline void WriteBE32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

// IHDR colour types.
enum ColorType : uint8_t { kGray = 0, kRGB = 2, kPalette = 3, kGrayAlpha = 4, kRGBAlpha = 6 };

// Samples per pixel of a colour type, 0 for a type PNG does not define.
constexpr int ChannelsOf(uint8_t colorType) {
  switch (colorType) {
    case kGray: return 1;
    case kRGB: return 3;
    case kPalette: return 1;
    case kGrayAlpha: return 2;
    case kRGBAlpha: return 4;
    default: return 0;
  }
}

// The depths PNG allows for each colour type.
constexpr bool IsValidDepth(uint8_t colorType, uint8_t depth) {
  switch (colorType) {
    case kGray: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case kPalette: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case kRGB:
    case kGrayAlpha:
    case kRGBAlpha: return depth == 8 || depth == 16;
    default: return false;
  }
}

}  // namespace pixtrel::png
