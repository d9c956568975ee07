#include "formats/metafile/EMFReader.h"

#include <cmath>
#include <vector>

#include "base/ByteOrder.h"
#include "base/Exceptions.h"
#include "formats/bmp/DeviceIndependentBitmap.h"
#include "formats/metafile/EMFPictureMapping.h"
#include "formats/metafile/EMFRecords.h"
#include "formats/metafile/EMFVectorPainter.h"
#include "formats/metafile/MetafileKind.h"
#include "formats/metafile/MetafileStretch.h"
#include "image/LinearBitmap.h"
#include "image/LoadLimits.h"

namespace pixtrel {

namespace {

[[noreturn]] void RefuseFormat() { throw EUnsupportedFileFormat("Unsupported file format"); }
[[noreturn]] void RefuseBitmapData() { throw ELinearBitmap("Error in bitmap data"); }

TEMFRectangle ReadRectangle(const uint8_t* p) {
  return {ReadLE32Signed(p), ReadLE32Signed(p + 4), ReadLE32Signed(p + 8), ReadLE32Signed(p + 12)};
}

int64_t FramePixels(int64_t hundredthsMillimetre) {
  return static_cast<int64_t>(std::llround(static_cast<double>(hundredthsMillimetre) * emf::kPixelsPerInch /
                                           emf::kHundredthsMillimetrePerInch));
}

struct THeader {
  TEMFRectangle bounds;
  TDeviceMetrics metrics;
  uint16_t handleCount = 0;
  int32_t width = 0;
  int32_t height = 0;
};

THeader ReadHeader(const uint8_t* data, size_t length) {
  if (ClassifyMetafile(data, length) != TMetafileKind::EMF) RefuseFormat();
  const uint32_t headerBytes = ReadLE32(data + 4);
  if (headerBytes < emf::kHeaderSize) RefuseFormat();
  if (headerBytes > length) throw EInOutError("Read less than expected");
  THeader header;
  header.bounds = ReadRectangle(data + emf::kBoundsOffset);
  header.handleCount = ReadLE16(data + emf::kHandleCountOffset);
  header.metrics = {
      ReadLE32Signed(data + emf::kDevicePixelsOffset), ReadLE32Signed(data + emf::kDevicePixelsOffset + 4),
      ReadLE32Signed(data + emf::kDeviceMillimetresOffset), ReadLE32Signed(data + emf::kDeviceMillimetresOffset + 4)};
  const TEMFRectangle frame = ReadRectangle(data + emf::kFrameOffset);
  int64_t width = FramePixels(frame.Width());
  int64_t height = FramePixels(frame.Height());
  if (width < 1 || height < 1) width = header.bounds.Width(), height = header.bounds.Height();
  if (width < 1 || height < 1 || width > INT32_MAX || height > INT32_MAX) throw ELinearBitmap("Invalid bitmap size");
  CheckPixelLimit(width * height);
  header.width = static_cast<int32_t>(width);
  header.height = static_cast<int32_t>(height);
  return header;
}

// The fields of a stretched bitmap record that drawing needs.
struct TStretch {
  int32_t destX, destY, destWidth, destHeight;
  int32_t sourceX, sourceY, sourceWidth, sourceHeight;
  uint32_t operation;
};

TStretch ReadStretch(const uint8_t* record) {
  TStretch s{};
  s.destX = ReadLE32Signed(record + 24);
  s.destY = ReadLE32Signed(record + 28);
  s.sourceX = ReadLE32Signed(record + 32);
  s.sourceY = ReadLE32Signed(record + 36);
  s.sourceWidth = ReadLE32Signed(record + 40);
  s.sourceHeight = ReadLE32Signed(record + 44);
  s.operation = ReadLE32(record + 68);
  s.destWidth = ReadLE32Signed(record + 72);
  s.destHeight = ReadLE32Signed(record + 76);
  return s;
}

// The record's bitmap information and bits, joined into one packed bitmap.
std::vector<uint8_t> RecordBitmap(const uint8_t* record, size_t recordBytes) {
  const uint64_t infoOffset = ReadLE32(record + 48);
  const uint64_t infoBytes = ReadLE32(record + 52);
  const uint64_t bitsOffset = ReadLE32(record + 56);
  const uint64_t bitsBytes = ReadLE32(record + 60);
  if (infoOffset + infoBytes > recordBytes || bitsOffset + bitsBytes > recordBytes) RefuseBitmapData();
  std::vector<uint8_t> packed(record + infoOffset, record + infoOffset + infoBytes);
  packed.insert(packed.end(), record + bitsOffset, record + bitsOffset + bitsBytes);
  return packed;
}

// A bottom-up bitmap counts its source rows from the bottom.
bool IsBottomUp(const std::vector<uint8_t>& packed) {
  constexpr size_t kHeightOffset = 8;
  return packed.size() >= kHeightOffset + 4 && ReadLE32Signed(packed.data() + kHeightOffset) > 0;
}

// Draws the bitmap records itself and hands the vector records to the vector painter.
class TEMFPainter {
public:
  TEMFPainter(const THeader& header, TLinearBitmap& picture)
      : mapping_(header.bounds, header.width, header.height),
        picture_(picture),
        budget_(int64_t{header.width} * header.height),
        vectors_(mapping_, header.metrics, header.handleCount, picture, budget_) {}

  void Play(uint32_t type, const uint8_t* record, size_t recordBytes) {
    if (type == emf::kStretchDIBitsRecord)
      StretchBitmap(record, recordBytes);
    else
      vectors_.Play(type, {record, recordBytes});
  }

  void StretchBitmap(const uint8_t* record, size_t recordBytes) {
    if (recordBytes < emf::kStretchDIBitsFixedSize) RefuseBitmapData();
    const TStretch s = ReadStretch(record);
    // Only plain copies of a bitmap onto a positive rectangle are drawn.
    if (s.operation != emf::kSourceCopy || s.destWidth <= 0 || s.destHeight <= 0 || s.sourceWidth <= 0 ||
        s.sourceHeight <= 0) {
      return;
    }
    const std::vector<uint8_t> packed = RecordBitmap(record, recordBytes);
    TLinearBitmap source;
    DecodePackedDIB(packed.data(), packed.size(), source);
    budget_.Spend(int64_t{source.Width()} * source.Height());
    if (source.PixelFormat() != TPixelFormat::Bgr24) source.ConvertTo(TPixelFormat::Bgr24);
    const int64_t top = IsBottomUp(packed) ? int64_t{source.Height()} - s.sourceY - s.sourceHeight : s.sourceY;
    const double right = static_cast<double>(int64_t{s.destX} + s.destWidth);
    const double bottom = static_cast<double>(int64_t{s.destY} + s.destHeight);
    DrawStretched({source, s.sourceX, top, s.sourceWidth, s.sourceHeight, mapping_.X(s.destX), mapping_.Y(s.destY),
                   mapping_.X(right), mapping_.Y(bottom)},
                  picture_, budget_);
  }

private:
  TPictureMapping mapping_;
  TLinearBitmap& picture_;
  TDrawingBudget budget_;
  TEMFVectorPainter vectors_;
};

}  // namespace

void RenderEMF(const uint8_t* data, size_t length, TColor background, TLinearBitmap& picture) {
  const THeader header = ReadHeader(data, length);
  TLinearBitmap rendered(header.width, header.height, TPixelFormat::Bgr24);
  rendered.FillColor(background);
  TEMFPainter painter(header, rendered);

  size_t position = 0;
  while (position < length) {
    if (length - position < emf::kRecordHeaderSize) throw EInOutError("Read less than expected");
    const uint32_t type = ReadLE32(data + position);
    const uint32_t recordBytes = ReadLE32(data + position + 4);
    if (recordBytes < emf::kRecordHeaderSize) RefuseFormat();
    if (recordBytes > length - position) throw EInOutError("Read less than expected");
    if (type == emf::kEndOfFileRecord) break;
    painter.Play(type, data + position, recordBytes);
    position += recordBytes;
  }
  picture.MoveFrom(rendered);
}

}  // namespace pixtrel
