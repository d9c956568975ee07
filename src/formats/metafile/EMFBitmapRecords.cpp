// Bitmaps and single pixels: block transfers and stretched bitmaps placed through the world
// transform, window and viewport like every shape, and kept inside the clip.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/ByteOrder.h"
#include "base/Exceptions.h"
#include "formats/bmp/DeviceIndependentBitmap.h"
#include "formats/metafile/EMFRecords.h"
#include "formats/metafile/EMFVectorPainter.h"
#include "formats/metafile/MetafileStretch.h"
#include "image/LinearBitmap.h"
#include "image/LoadLimits.h"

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

// The pixels a bitmap's header declares, as far as the bitmap's bytes could describe them: what
// decoding it may have cost before it failed.
int64_t DeclaredPixels(const std::vector<uint8_t>& packed) {
  constexpr size_t kCoreHeaderSize = 12;
  if (packed.size() < kCoreHeaderSize) return 0;
  const bool core = ReadLE32(packed.data()) == kCoreHeaderSize;
  if (!core && !HasInfoHeader(packed)) return 0;
  const int64_t width = core ? ReadLE16(packed.data() + 4) : std::abs(int64_t{ReadLE32Signed(packed.data() + 4)});
  const int64_t height = core ? ReadLE16(packed.data() + 6) : std::abs(int64_t{ReadLE32Signed(packed.data() + 8)});
  const int64_t describable = static_cast<int64_t>(packed.size()) * CurrentLoadLimits().MaxPixelsPerInputByte;
  return std::min({width * height, describable, CurrentLoadLimits().MaxPixels});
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
                                   const TPlacement& place, uint8_t operation) {
  if (part.width <= 0 || part.height <= 0) return;
  const std::optional<TBitmapMix> mix = BitmapMix(operation);
  if (!mix) return;
  TLinearBitmap source;
  try {
    DecodePackedDIB(packed.data(), packed.size(), source);
  } catch (const Exception&) {
    // The record is left out, but a file of many must not decode them all.
    budget_.Spend(DeclaredPixels(packed));
    throw;
  }
  budget_.Spend(int64_t{source.Width()} * source.Height());
  if (source.PixelFormat() != TPixelFormat::Bgr24) source.ConvertTo(TPixelFormat::Bgr24);
  const int64_t top = part.fromBottom && IsBottomUp(packed) ? int64_t{source.Height()} - part.y - part.height : part.y;
  TPaintTarget target = CopyTarget();
  // Boxes that keep to the axes take the plain stretch, pixel for pixel as before transforms.
  const bool keepsAxes = place.across.y == place.origin.y && place.down.x == place.origin.x;
  if (keepsAxes) {
    DrawStretched(
        {source, part.x, top, part.width, part.height, place.origin.x, place.origin.y, place.far.x, place.far.y, *mix},
        target, budget_);
    return;
  }
  DrawSkewed(
      {source, part.x, top, part.width, part.height, place.origin.x, place.origin.y, place.across.x - place.origin.x,
       place.across.y - place.origin.y, place.down.x - place.origin.x, place.down.y - place.origin.y, *mix},
      target, budget_);
}

// The brush takes part through its colour (a hatched brush's too); with no brush, operations
// that need one draw nothing.
std::optional<TBitmapMix> TEMFVectorPainter::BitmapMix(uint8_t operation) const {
  if (rop3::UsesBrush(operation) && !state_.brush.visible) return std::nullopt;
  return TBitmapMix{operation, state_.brush.color};
}

// Operations that do without the bitmap mix the brush with the picture over the destination,
// as a brush's fill under the same operation would.
void TEMFVectorPainter::FillWithoutBitmap(const TLogicalFigure& box, uint8_t operation) {
  if (rop3::UsesSource(operation) || !BitmapMix(operation)) return;
  TPaintTarget target(picture_, state_.paintClip.get(), rop3::Rop2Of(operation));
  FillContours(FillOutlines({box}), TFillRule::NonZero, state_.brush.color, target, budget_);
}

// Destination, source and raster operation.
void TEMFVectorPainter::StretchDIBits(const TEMFRecord& record) {
  if (record.bytes < emf::kStretchDIBitsFixedSize) RaiseErrorInBitmapData();
  const int32_t destX = record.Int32(24), destY = record.Int32(28);
  const TBitmapSource part{record.Int32(32), record.Int32(36), record.Int32(40), record.Int32(44), true};
  const uint8_t operation = rop3::CodeOf(record.UInt32(68));
  const int32_t destWidth = record.Int32(72), destHeight = record.Int32(76);
  if (destWidth == 0 || destHeight == 0) return;
  const std::vector<uint8_t> packed = RecordBitmap(record, kStretchDIBitsBitmap);
  if (packed.empty()) return;
  DrawBitmap(packed, part, Place(destX, destY, destWidth, destHeight), operation);
}

// The file's own bitmap mixed in, or without one the brush and the picture mixed over the
// destination. The source's own transform is taken as the identity.
void TEMFVectorPainter::BlockTransfer(const TEMFRecord& record, bool stretched) {
  record.Need(0, stretched ? 108 : 100);
  const double destX = record.Int32(24), destY = record.Int32(28);
  const double destWidth = record.Int32(32), destHeight = record.Int32(36);
  const uint8_t operation = rop3::CodeOf(record.UInt32(40));
  const std::vector<uint8_t> packed = RecordBitmap(record, kBlockTransferBitmap);
  if (packed.empty()) {
    FillWithoutBitmap({{destX, destY},
                       {destX + destWidth, destY},
                       {destX + destWidth, destY + destHeight},
                       {destX, destY + destHeight}},
                      operation);
    return;
  }
  if (destWidth == 0 || destHeight == 0) return;
  const TBitmapSource part{record.Int32(44), record.Int32(48), stretched ? record.Int32(100) : record.Int32(32),
                           stretched ? record.Int32(104) : record.Int32(36), false};
  DrawBitmap(packed, part, Place(destX, destY, destWidth, destHeight), operation);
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
             {Corner(corner.x, corner.y), Corner(right, corner.y), Corner(corner.x, bottom), Corner(right, bottom)},
             rop3::kSourceCopy);
}

}  // namespace pixtrel
