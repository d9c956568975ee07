/*
 * Loads the single numeric matrix of a MAT-file into the real parts of a complex map. The
 * fixed-size header is read whole and the sizes and data type are taken from fixed offsets as
 * little-endian integers. Sizes, element count, type and the memory limit are all checked before
 * the map is sized. The data is then read one column at a time, since the file stores it
 * column-major.
 */
#include "maps/MatFile.h"

#include <cstring>
#include <vector>

#include "base/Exceptions.h"
#include "maps/ComplexMap.h"
#include "maps/MapFileFormat.h"
#include "streams/ReadExact.h"
#include "streams/Streams.h"

namespace pixtrel {

namespace {

constexpr int32_t kMatHeaderSize = 184;
constexpr uint16_t kMatUInt8 = 2;
constexpr uint16_t kMatDouble = 9;

int32_t GetInt32(const uint8_t* source) {
  uint32_t bits = 0;
  // Bytes are assembled little-endian, independent of the host's byte order.
  for (int i = 0; i < 4; ++i) bits |= uint32_t{source[i]} << (8 * i);
  return static_cast<int32_t>(bits);
}

}  // namespace

void LoadMatFile(TBaseStream& stream, TComplexMap& map) {
  map.Clear();
  uint8_t header[kMatHeaderSize];
  ReadExact(stream, header, kMatHeaderSize);
  const int32_t rows = GetInt32(header + 160);
  const int32_t cols = GetInt32(header + 164);
  const uint16_t type = static_cast<uint16_t>(header[176] | (header[177] << 8));
  // Checked one by one: (-1) x (-1) must not pass as one element.
  if (rows < 1 || cols < 1) RaiseUnsupportedFileFormat();
  if (int64_t{rows} * cols > kMaxMatElements || (type != kMatUInt8 && type != kMatDouble))
    RaiseUnsupportedPixelFormat();
  // The memory limit is checked before SetSize allocates anything.
  if (MapBytesExceed(cols, rows, map.ElementSize(), MapLoadLimit())) RaiseOutOfMemory();
  map.SetSize(cols, rows);
  // Only real parts are written below, so this zeroing is what leaves the imaginary parts at 0.
  map.ClearElements();
  const int32_t elementBytes = type == kMatDouble ? 8 : 1;
  // One column fits in int32: rows * cols is at most kMaxMatElements (20971520), so rows * 8 is at
  // most 167772160.
  std::vector<uint8_t> column(static_cast<size_t>(rows) * elementBytes);
  for (int32_t x = 0; x < cols; ++x) {
    ReadExact(stream, column.data(), rows * elementBytes);
    for (int32_t y = 0; y < rows; ++y) {
      double value;
      if (type == kMatDouble)
        std::memcpy(&value, column.data() + static_cast<size_t>(y) * 8, 8);
      else
        value = column[static_cast<size_t>(y)];
      map.ElementAt(x, y).re = value;
    }
  }
}

}  // namespace pixtrel
