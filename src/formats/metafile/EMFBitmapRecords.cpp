// Bitmaps and single pixels: block transfers and stretched bitmaps placed through the world
// transform, window and viewport like every shape, and kept inside the clip.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/ByteOrder.h"
#include "base/Exceptions.h"
#include "formats/bmp/DeviceIndependentBitmap.h"
#include "formats/metafile/EMFRecords.h"
#include "formats/metafile/EMFVectorPainter.h"
#include "formats/metafile/MetafileStretch.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

namespace {

// Where a record keeps its bitmap: offset and size of the information, then of the bits.
struct TBitmapFields {
  size_t at;
};
constexpr TBitmapFields kStretchDIBitsBitmap{48};
constexpr TBitmapFields kSetDIBitsBitmap{48};
constexpr TBitmapFields kBlockTransferBitmap{84};

// The record's bitmap information and bits, joined into one packed bitmap; empty when the
// record carries no bitmap.
std::vector<uint8_t> RecordBitmap(const TEMFRecord& record, TBitmapFields fields) {
  const uint64_t infoOffset = record.UInt32(fields.at);
  const uint64_t infoBytes = record.UInt32(fields.at + 4);
  const uint64_t bitsOffset = record.UInt32(fields.at + 8);
  const uint64_t bitsBytes = record.UInt32(fields.at + 12);
  if (infoBytes == 0) return {};
  if (infoOffset + infoBytes > record.bytes || bitsOffset + bitsBytes > record.bytes) RaiseErrorInBitmapData();
  std::vector<uint8_t> packed(record.data + infoOffset, record.data + infoOffset + infoBytes);
  packed.insert(packed.end(), record.data + bitsOffset, record.data + bitsOffset + bitsBytes);
  return packed;
}

// A bitmap information header of 40 bytes or more keeps a signed height at 8; a bottom-up
// bitmap counts its rows from the bottom.
constexpr size_t kInfoHeightOffset = 8;
bool HasInfoHeader(const std::vector<uint8_t>& packed) {
  return packed.size() >= kInfoHeightOffset + 4 && ReadLE32(packed.data()) >= 40;
}
bool IsBottomUp(const std::vector<uint8_t>& packed) {
  return HasInfoHeader(packed) && ReadLE32Signed(packed.data() + kInfoHeightOffset) > 0;
}

}  // namespace

bool TEMFVectorPainter::PlayBitmap(uint32_t type, const TEMFRecord& record) {
  switch (type) {
    case emf::kSetPixelRecord: SetPixel(record); return true;
    case emf::kStretchDIBitsRecord: StretchDIBits(record); return true;
    case emf::kBitBltRecord: BlockTransfer(record, false); return true;
    case emf::kStretchBltRecord: BlockTransfer(record, true); return true;
    case emf::kSetDIBitsToDeviceRecord: SetDIBitsToDevice(record); return true;
    default: return false;
  }
}

// One device pixel in a colour of its own: neither the pen nor the raster operation counts.
void TEMFVectorPainter::SetPixel(const TEMFRecord& record) {
  const TPointF device = DevicePoint({static_cast<double>(record.Int32(8)), static_cast<double>(record.Int32(12))});
  const double x = std::floor(device.x + 0.5), y = std::floor(device.y + 0.5);
  const TColor color = record.UInt32(16) & 0xFFFFFF;
  TPaintTarget target = CopyTarget();
  FillContours({{Corner(x, y), Corner(x + 1, y), Corner(x + 1, y + 1), Corner(x, y + 1)}}, TFillRule::NonZero, color,
               target, budget_);
}

// Where the corners of a bitmap placed at logical X, Y with logical Width x Height land.
TEMFVectorPainter::TPlacement TEMFVectorPainter::Place(double x, double y, double width, double height) const {
  return {CornerOf({x, y}), CornerOf({x + width, y}), CornerOf({x, y + height}), CornerOf({x + width, y + height})};
}

void TEMFVectorPainter::DrawBitmap(const std::vector<uint8_t>& packed, const TBitmapSource& part,
                                   const TPlacement& place) {
  if (part.width <= 0 || part.height <= 0) return;
  TLinearBitmap source;
  DecodePackedDIB(packed.data(), packed.size(), source);
  budget_.Spend(int64_t{source.Width()} * source.Height());
  if (source.PixelFormat() != TPixelFormat::Bgr24) source.ConvertTo(TPixelFormat::Bgr24);
  const int64_t top = part.fromBottom && IsBottomUp(packed) ? int64_t{source.Height()} - part.y - part.height : part.y;
  TPaintTarget target = CopyTarget();
  // Boxes that keep to the axes take the plain stretch, pixel for pixel as before transforms.
  const bool keepsAxes = place.across.y == place.origin.y && place.down.x == place.origin.x;
  if (keepsAxes) {
    DrawStretched(
        {source, part.x, top, part.width, part.height, place.origin.x, place.origin.y, place.far.x, place.far.y},
        target, budget_);
    return;
  }
  DrawSkewed(
      {source, part.x, top, part.width, part.height, place.origin.x, place.origin.y, place.across.x - place.origin.x,
       place.across.y - place.origin.y, place.down.x - place.origin.x, place.down.y - place.origin.y},
      target, budget_);
}

// Destination, source and raster operation; only plain copies are drawn.
void TEMFVectorPainter::StretchDIBits(const TEMFRecord& record) {
  if (record.bytes < emf::kStretchDIBitsFixedSize) RaiseErrorInBitmapData();
  const int32_t destX = record.Int32(24), destY = record.Int32(28);
  const TBitmapSource part{record.Int32(32), record.Int32(36), record.Int32(40), record.Int32(44), true};
  const uint32_t operation = record.UInt32(68);
  const int32_t destWidth = record.Int32(72), destHeight = record.Int32(76);
  if (operation != emf::kSourceCopy || destWidth == 0 || destHeight == 0) return;
  const std::vector<uint8_t> packed = RecordBitmap(record, kStretchDIBitsBitmap);
  if (packed.empty()) return;
  DrawBitmap(packed, part, Place(destX, destY, destWidth, destHeight));
}

// A copy of the file's own bitmap, or without one a fill of the destination with the brush,
// black or white. The source's own transform is taken as the identity.
void TEMFVectorPainter::BlockTransfer(const TEMFRecord& record, bool stretched) {
  record.Need(0, stretched ? 108 : 100);
  const double destX = record.Int32(24), destY = record.Int32(28);
  const double destWidth = record.Int32(32), destHeight = record.Int32(36);
  const uint32_t operation = record.UInt32(40);
  const std::vector<uint8_t> packed = RecordBitmap(record, kBlockTransferBitmap);
  if (packed.empty()) {
    const bool brush = operation == emf::kPatternCopy && state_.brush.visible;
    if (!brush && operation != emf::kBlackness && operation != emf::kWhiteness) return;
    const TColor color = brush                          ? state_.brush.color
                         : operation == emf::kBlackness ? MakeColor(0, 0, 0)
                                                        : MakeColor(255, 255, 255);
    const TLogicalFigure box{{destX, destY},
                             {destX + destWidth, destY},
                             {destX + destWidth, destY + destHeight},
                             {destX, destY + destHeight}};
    TPaintTarget target = CopyTarget();
    FillContours(FillOutlines({box}), TFillRule::NonZero, color, target, budget_);
    return;
  }
  if (operation != emf::kSourceCopy || destWidth == 0 || destHeight == 0) return;
  const TBitmapSource part{record.Int32(44), record.Int32(48), stretched ? record.Int32(100) : record.Int32(32),
                           stretched ? record.Int32(104) : record.Int32(36), false};
  DrawBitmap(packed, part, Place(destX, destY, destWidth, destHeight));
}

// Device pixels one to one from a logical corner. The record may hold only some of the
// bitmap's rows (scans): they are drawn as the bitmap they make up.
void TEMFVectorPainter::SetDIBitsToDevice(const TEMFRecord& record) {
  record.Need(0, 76);
  const TPointF corner = DevicePoint({static_cast<double>(record.Int32(24)), static_cast<double>(record.Int32(28))});
  const int64_t sourceX = record.Int32(32), sourceY = record.Int32(36);
  const int64_t width = record.Int32(40), height = record.Int32(44);
  const int64_t firstScan = record.UInt32(68), scans = record.UInt32(72);
  std::vector<uint8_t> packed = RecordBitmap(record, kSetDIBitsBitmap);
  if (packed.empty() || width <= 0 || height <= 0 || !HasInfoHeader(packed)) return;
  const int32_t fullHeight = ReadLE32Signed(packed.data() + kInfoHeightOffset);
  const int64_t rows = fullHeight == INT32_MIN ? 0 : std::abs(int64_t{fullHeight});
  if (scans == 0 || scans > rows) return;
  const int64_t shownRows = std::min(scans, rows);
  WriteLE32(packed.data() + kInfoHeightOffset, static_cast<uint32_t>(fullHeight > 0 ? shownRows : -shownRows));
  // The source's corner is its lower left in rows counted from the bottom of a bottom-up bitmap.
  const int64_t bottomRow = sourceY - firstScan;
  const int64_t top = fullHeight > 0 ? shownRows - bottomRow - height : bottomRow;
  const double right = corner.x + static_cast<double>(width), bottom = corner.y + static_cast<double>(height);
  DrawBitmap(packed, {sourceX, top, width, height, false},
             {Corner(corner.x, corner.y), Corner(right, corner.y), Corner(corner.x, bottom), Corner(right, bottom)});
}

}  // namespace pixtrel
