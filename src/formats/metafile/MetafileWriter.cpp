#include "formats/metafile/MetafileWriter.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "base/ByteOrder.h"
#include "base/Exceptions.h"
#include "formats/bmp/DeviceIndependentBitmap.h"
#include "formats/metafile/EMFRecords.h"
#include "formats/metafile/WMFRecords.h"
#include "image/LinearBitmap.h"
#include "image/WriterFormat.h"
#include "streams/Streams.h"

namespace pixtrel {

namespace {

constexpr int32_t kMaxWMFSide = std::numeric_limits<int16_t>::max();
// Records may not reach the 2 GiB that streams and the record size fields can count.
constexpr size_t kMaxBitmapRecordBytes = size_t{INT32_MAX} - 4096;

// The packed bitmap a metafile holds: Indexed8 with its palette, everything else as Bgr24.
std::vector<uint8_t> StoredBitmap(const TLinearBitmap& bitmap) {
  if (!bitmap.HasImage()) RaiseInvalidBitmapSize();
  TLinearBitmap scratch;
  std::vector<uint8_t> dib =
      EncodePackedDIB(StoredFormOf(bitmap, {TPixelFormat::Indexed8, TPixelFormat::Bgr24}, scratch));
  if (dib.size() > kMaxBitmapRecordBytes) RaiseInvalidBitmapSize();
  return dib;
}

void WriteBytes(TSeekableStream& stream, const std::vector<uint8_t>& bytes) {
  stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void AppendLE16(std::vector<uint8_t>& bytes, uint16_t value) {
  bytes.push_back(static_cast<uint8_t>(value));
  bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void AppendLE32(std::vector<uint8_t>& bytes, uint32_t value) {
  AppendLE16(bytes, static_cast<uint16_t>(value));
  AppendLE16(bytes, static_cast<uint16_t>(value >> 16));
}

// A two-value record of a Windows metafile; the values are stored last first (y, then x).
void AppendWMFPointRecord(std::vector<uint8_t>& bytes, uint16_t function, int16_t x, int16_t y) {
  AppendLE32(bytes, 5);
  AppendLE16(bytes, function);
  AppendLE16(bytes, static_cast<uint16_t>(y));
  AppendLE16(bytes, static_cast<uint16_t>(x));
}

// The stretch record's fixed part: operation, colour use, source height, width, y and x, then
// destination height, width, y and x, each coordinate 16 bits, last first.
void AppendWMFStretchHeader(std::vector<uint8_t>& bytes, uint32_t recordWords, int16_t width, int16_t height) {
  AppendLE32(bytes, recordWords);
  AppendLE16(bytes, wmf::kStretchDIB);
  AppendLE32(bytes, emf::kSourceCopy);
  AppendLE16(bytes, 0);  // the bitmap holds its colours (not palette indexes)
  for (const int16_t value : {height, width, int16_t{0}, int16_t{0}, height, width, int16_t{0}, int16_t{0}}) {
    AppendLE16(bytes, static_cast<uint16_t>(value));
  }
}

// The hundredths of a millimetre that Pixels make at 96 pixels per inch.
int32_t FrameExtent(int32_t pixels) {
  return static_cast<int32_t>((int64_t{pixels} * emf::kHundredthsMillimetrePerInch + emf::kPixelsPerInch / 2) /
                              emf::kPixelsPerInch);
}

void AppendRectangle(std::vector<uint8_t>& bytes, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  for (const int32_t value : {left, top, right, bottom}) AppendLE32(bytes, static_cast<uint32_t>(value));
}

// The header record: bounds in pixels of a 96-per-inch reference device, the frame in
// hundredths of a millimetre, and that device's size (960 pixels on 254 millimetres).
std::vector<uint8_t> EMFHeader(int32_t width, int32_t height, uint32_t fileBytes, uint32_t recordCount) {
  std::vector<uint8_t> bytes;
  AppendLE32(bytes, emf::kHeaderRecord);
  AppendLE32(bytes, emf::kHeaderSize);
  AppendRectangle(bytes, 0, 0, width - 1, height - 1);
  AppendRectangle(bytes, 0, 0, FrameExtent(width) - 1, FrameExtent(height) - 1);
  AppendLE32(bytes, emf::kSignature);
  AppendLE32(bytes, 0x10000);  // version
  AppendLE32(bytes, fileBytes);
  AppendLE32(bytes, recordCount);
  AppendLE16(bytes, 1);  // handles: the one every metafile reserves
  AppendLE16(bytes, 0);
  AppendLE32(bytes, 0);  // no description
  AppendLE32(bytes, 0);
  AppendLE32(bytes, 0);  // no palette entries
  AppendLE32(bytes, 960);
  AppendLE32(bytes, 960);
  AppendLE32(bytes, 254);
  AppendLE32(bytes, 254);
  return bytes;
}

std::vector<uint8_t> EMFStretchHeader(int32_t width, int32_t height, uint32_t infoBytes, uint32_t bitsBytes) {
  std::vector<uint8_t> bytes;
  AppendLE32(bytes, emf::kStretchDIBitsRecord);
  AppendLE32(bytes, static_cast<uint32_t>(emf::kStretchDIBitsFixedSize + infoBytes + bitsBytes));
  AppendRectangle(bytes, 0, 0, width - 1, height - 1);
  for (const int32_t value : {0, 0, 0, 0, width, height}) AppendLE32(bytes, static_cast<uint32_t>(value));
  AppendLE32(bytes, emf::kStretchDIBitsFixedSize);
  AppendLE32(bytes, infoBytes);
  AppendLE32(bytes, static_cast<uint32_t>(emf::kStretchDIBitsFixedSize + infoBytes));
  AppendLE32(bytes, bitsBytes);
  AppendLE32(bytes, 0);  // the bitmap holds its colours
  AppendLE32(bytes, emf::kSourceCopy);
  AppendLE32(bytes, static_cast<uint32_t>(width));
  AppendLE32(bytes, static_cast<uint32_t>(height));
  return bytes;
}

std::vector<uint8_t> EMFEndOfFile() {
  std::vector<uint8_t> bytes;
  AppendLE32(bytes, emf::kEndOfFileRecord);
  AppendLE32(bytes, emf::kEndOfFileSize);
  AppendLE32(bytes, 0);   // no palette entries
  AppendLE32(bytes, 16);  // where they would start
  AppendLE32(bytes, emf::kEndOfFileSize);
  return bytes;
}

// Bytes of the information header and colour table at the start of a stored bitmap: only the
// 8-bit ones have a table, of 256 four-byte entries.
uint32_t BitmapInfoBytes(const std::vector<uint8_t>& dib) {
  constexpr size_t kBitCountOffset = 14;
  return kDibInfoHeaderSize + (ReadLE16(dib.data() + kBitCountOffset) == 8 ? 256 * 4 : 0);
}

}  // namespace

void SaveWMF(TSeekableStream& stream, const TLinearBitmap& bitmap) {
  if (bitmap.Width() > kMaxWMFSide || bitmap.Height() > kMaxWMFSide) RaiseInvalidBitmapSize();
  std::vector<uint8_t> dib = StoredBitmap(bitmap);
  // DIB rows are padded to four bytes, so the bitmap always fills whole words.
  const auto width = static_cast<int16_t>(bitmap.Width());
  const auto height = static_cast<int16_t>(bitmap.Height());
  constexpr size_t kStretchFixedBytes = wmf::kRecordHeaderSize + 22;
  const auto stretchWords = static_cast<uint32_t>((kStretchFixedBytes + dib.size()) / 2);

  std::vector<uint8_t> head(wmf::kPlaceableSize + wmf::kHeaderSize);
  AppendWMFPointRecord(head, wmf::kSetWindowOrg, 0, 0);
  AppendWMFPointRecord(head, wmf::kSetWindowExt, width, height);
  AppendWMFStretchHeader(head, stretchWords, width, height);
  std::vector<uint8_t> tail;
  AppendLE32(tail, wmf::kMinRecordWords);
  AppendLE16(tail, wmf::kEndOfFile);

  const size_t plainBytes = head.size() - wmf::kPlaceableSize + dib.size() + tail.size();
  wmf::WritePlaceableHeader(head.data(), {0, 0, width, height, static_cast<uint16_t>(emf::kPixelsPerInch)});
  wmf::WritePlainHeader(head.data() + wmf::kPlaceableSize, static_cast<uint32_t>(plainBytes / 2), 0, stretchWords);
  WriteBytes(stream, head);
  WriteBytes(stream, dib);
  WriteBytes(stream, tail);
}

void SaveEMF(TSeekableStream& stream, const TLinearBitmap& bitmap) {
  std::vector<uint8_t> dib = StoredBitmap(bitmap);
  const int32_t width = bitmap.Width();
  const int32_t height = bitmap.Height();
  const uint32_t infoBytes = BitmapInfoBytes(dib);
  const auto bitsBytes = static_cast<uint32_t>(dib.size() - infoBytes);
  const auto fileBytes =
      static_cast<uint32_t>(emf::kHeaderSize + emf::kStretchDIBitsFixedSize + dib.size() + emf::kEndOfFileSize);

  WriteBytes(stream, EMFHeader(width, height, fileBytes, 3));
  WriteBytes(stream, EMFStretchHeader(width, height, infoBytes, bitsBytes));
  WriteBytes(stream, dib);
  WriteBytes(stream, EMFEndOfFile());
}

}  // namespace pixtrel
