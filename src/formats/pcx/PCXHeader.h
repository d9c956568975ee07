#pragma once
// The 128-byte header of a PCX file (little-endian; the 16-bit fields are signed).
#include <array>
#include <cstdint>

namespace pixtrel::pcx {

inline constexpr int32_t kHeaderSize = 128;
inline constexpr uint8_t kPaletteMarker = 12;  // precedes the 768-byte palette of 8-bit files

struct TPCXHeader {
  uint8_t manufacturer = 10;
  uint8_t version = 5;
  uint8_t encoding = 1;
  uint8_t bitsPerPixel = 8;
  int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  uint8_t planes = 1;
  int16_t bytesPerLine = 0;

  // XMax - XMin + 1 and YMax - YMin + 1, in 32 bits (the fields may span the whole 16-bit range).
  int32_t Width() const { return int32_t{xMax} - xMin + 1; }
  int32_t Height() const { return int32_t{yMax} - yMin + 1; }
};

TPCXHeader ParseHeader(const std::array<uint8_t, kHeaderSize>& bytes);

// Raises EUnsupportedFileFormat "Unsupported file format" unless this is a run-length coded version-5
// file of 8 bits per plane with one or three planes, and states a size of at least one pixel.
void CheckReadable(const TPCXHeader& header);

// The header the writer stores: 96 dpi, no 16-colour palette, bytes per line = Width.
std::array<uint8_t, kHeaderSize> BuildHeader(int32_t width, int32_t height, int planes);

}  // namespace pixtrel::pcx
