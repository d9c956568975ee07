#include "formats/metafile/EMFReader.h"

#include <cmath>
#include <vector>

#include "base/ByteOrder.h"
#include "base/Exceptions.h"
#include "formats/metafile/EMFPictureMapping.h"
#include "formats/metafile/EMFRecords.h"
#include "formats/metafile/EMFVectorPainter.h"
#include "formats/metafile/MetafileKind.h"
#include "formats/metafile/MetafileLimit.h"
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
  // A few records may rightly fill a large picture, but not one far beyond what the file's
  // bytes could describe.
  CheckPixelLimit(width * height);
  if (!DeclaredPixelsFit(width * height, static_cast<int64_t>(length))) RaiseInvalidBitmapSize();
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

// Calls Play(Type, Record, RecordBytes) for every record after the header up to the end-of-file
// record. Raises EInOutError "Read less than expected" for a record that runs past the end and
// EUnsupportedFileFormat "Unsupported file format" for one shorter than a record header.
template <class TPlay>
void ForEachRecord(const uint8_t* data, size_t length, TPlay play) {
  size_t position = 0;
  while (position < length) {
    if (length - position < emf::kRecordHeaderSize) RaiseReadLessThanExpected();
    const uint32_t type = ReadLE32(data + position);
    const uint32_t recordBytes = ReadLE32(data + position + 4);
    if (recordBytes < emf::kRecordHeaderSize) RaiseUnsupportedFileFormat();
    if (recordBytes > length - position) RaiseReadLessThanExpected();
    if (type == emf::kEndOfFileRecord) break;
    play(type, data + position, recordBytes);
    position += recordBytes;
  }
}

// A record whose contents cannot be played is left out and the rest of the file drawn; only
// the file's limits end the load.
void PlayOrLeaveOut(TEMFPainter& painter, uint32_t type, const uint8_t* record, size_t recordBytes) {
  try {
    painter.Play(type, record, recordBytes);
  } catch (const EMetafileLimit&) {
    throw;
  } catch (const Exception&) {
  }
}

}  // namespace

void RenderEMF(const uint8_t* data, size_t length, TColor background, TLinearBitmap& picture) {
  const THeader header = ReadHeader(data, length);
  // The records' frames are all checked before the picture is made.
  ForEachRecord(data, length, [](uint32_t, const uint8_t*, size_t) {});
  TLinearBitmap rendered(header.width, header.height, TPixelFormat::Bgr24);
  rendered.FillColor(background);
  TEMFPainter painter(header, rendered);
  ForEachRecord(data, length, [&](uint32_t type, const uint8_t* record, size_t recordBytes) {
    PlayOrLeaveOut(painter, type, record, recordBytes);
  });
  picture.MoveFrom(rendered);
}

}  // namespace pixtrel
