/*
 * Maps the 128 header bytes to TPCXHeader and back, and decides whether the loader can read a
 * header. ParseHeader picks out the fields, CheckReadable rejects what the decoder does not
 * handle, and BuildHeader produces the fixed header of saved files.
 */
#include "formats/pcx/PCXHeader.h"

#include "base/ByteOrder.h"
#include "base/Exceptions.h"

namespace pixtrel::pcx {

namespace {

int16_t Signed16At(const std::array<uint8_t, kHeaderSize>& bytes, int at) {
  return static_cast<int16_t>(ReadLE16(bytes.data() + at));
}

// Values are cut to 16 bits; the writer keeps sizes at or below 32767, so they fit the signed
// fields.
void Put16(std::array<uint8_t, kHeaderSize>& bytes, int at, int32_t value) {
  WriteLE16(bytes.data() + at, static_cast<uint16_t>(value));
}

}  // namespace

TPCXHeader ParseHeader(const std::array<uint8_t, kHeaderSize>& bytes) {
  TPCXHeader header;
  header.manufacturer = bytes[0];
  header.version = bytes[1];
  header.encoding = bytes[2];
  header.bitsPerPixel = bytes[3];
  header.xMin = Signed16At(bytes, 4);
  header.yMin = Signed16At(bytes, 6);
  header.xMax = Signed16At(bytes, 8);
  header.yMax = Signed16At(bytes, 10);
  header.planes = bytes[65];
  header.bytesPerLine = Signed16At(bytes, 66);
  return header;
}

void CheckReadable(const TPCXHeader& header) {
  const bool known = header.manufacturer == 10 && header.version == 5 && header.encoding == 1 &&
                     header.bitsPerPixel == 8 && (header.planes == 1 || header.planes == 3);
  // A maximum below the minimum, or rows of no bytes, describe no image at all.
  const bool sized = header.Width() >= 1 && header.Height() >= 1 && header.bytesPerLine >= 1;
  // Example: xMin 10 and xMax 5 give a width of -4, and the header is refused.
  if (!known || !sized) RaiseUnsupportedFileFormat();
}

std::array<uint8_t, kHeaderSize> BuildHeader(int32_t width, int32_t height, int planes) {
  std::array<uint8_t, kHeaderSize> bytes{};
  bytes[0] = 10;
  bytes[1] = 5;
  bytes[2] = 1;
  bytes[3] = 8;
  // The window's minimum stays 0, so each maximum is the size minus one.
  Put16(bytes, 8, width - 1);
  Put16(bytes, 10, height - 1);
  Put16(bytes, 12, 96);
  Put16(bytes, 14, 96);
  bytes[65] = static_cast<uint8_t>(planes);
  // Rows are stored without padding: one byte per pixel in each plane.
  Put16(bytes, 66, width);
  return bytes;
}

}  // namespace pixtrel::pcx
