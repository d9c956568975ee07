#pragma once
// The 40-byte information header that BMP files and packed DIB blocks (the clipboard's image
// format) share: its fields read and checked in one place. Later header versions begin with it.
#include <cstdint>

namespace pixtrel::bmp {

enum TCompression : uint32_t { kUncompressed = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

constexpr uint32_t kInfoHeaderSize = 40;

struct TInfoHeader {
  int32_t width = 0;
  int32_t height = 0;  // rows, always positive
  bool topDown = false;
  int planes = 0;
  int bitsPerPixel = 0;
  uint32_t compression = kUncompressed;
  uint32_t colorsUsed = 0;
};

// What is wrong with a header, in the order the checks run; each reader raises its own message.
enum class THeaderFault { None, Size, Depth, Compression };

// Reads the 40 bytes at Header (its size field first) and checks what every decoder relies on:
// width >= 1 and a height other than 0 and INT_MIN (Size), a depth of 1, 4, 8, 16, 24 or 32
// (Depth), and a compression that fits the depth (Compression). Planes are read, not checked.
THeaderFault ReadInfoHeader(const uint8_t* header, TInfoHeader& info);

bool IsKnownDepth(int bitsPerPixel);
// RLE8 needs 8 bits per pixel, RLE4 4, bit fields 16 or 32; uncompressed fits every depth.
bool CompressionFitsDepth(uint32_t compression, int bitsPerPixel);

}  // namespace pixtrel::bmp
