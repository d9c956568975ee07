#include "formats/metafile/EMFReader.h"

#include <cmath>
#include <vector>

#include "base/ByteOrder.h"
#include "base/Exceptions.h"
#include "formats/metafile/EMFPictureMapping.h"
#include "formats/metafile/EMFRecords.h"
#include "formats/metafile/EMFVectorPainter.h"
#include "formats/metafile/MetafileKind.h"
#include "formats/metafile/MetafileStretch.h"
#include "image/LinearBitmap.h"
#include "image/LoadLimits.h"

namespace pixtrel {

namespace {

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
  if (ClassifyMetafile(data, length) != TMetafileKind::EMF) RaiseUnsupportedFileFormat();
  const uint32_t headerBytes = ReadLE32(data + 4);
  if (headerBytes < emf::kHeaderSize) RaiseUnsupportedFileFormat();
  if (headerBytes > length) RaiseReadLessThanExpected();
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
  if (width < 1 || height < 1 || width > INT32_MAX || height > INT32_MAX) RaiseInvalidBitmapSize();
  CheckPixelLimit(width * height);
  header.width = static_cast<int32_t>(width);
  header.height = static_cast<int32_t>(height);
  return header;
}

// The picture's mapping and budget, and the painter that plays every drawing record on them.
class TEMFPainter {
public:
  TEMFPainter(const THeader& header, TLinearBitmap& picture)
      : mapping_(header.bounds, header.width, header.height),
        budget_(int64_t{header.width} * header.height),
        vectors_(mapping_, header.metrics, header.handleCount, picture, budget_) {}

  void Play(uint32_t type, const uint8_t* record, size_t recordBytes) { vectors_.Play(type, {record, recordBytes}); }

private:
  TPictureMapping mapping_;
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
    if (length - position < emf::kRecordHeaderSize) RaiseReadLessThanExpected();
    const uint32_t type = ReadLE32(data + position);
    const uint32_t recordBytes = ReadLE32(data + position + 4);
    if (recordBytes < emf::kRecordHeaderSize) RaiseUnsupportedFileFormat();
    if (recordBytes > length - position) RaiseReadLessThanExpected();
    if (type == emf::kEndOfFileRecord) break;
    painter.Play(type, data + position, recordBytes);
    position += recordBytes;
  }
  picture.MoveFrom(rendered);
}

}  // namespace pixtrel
