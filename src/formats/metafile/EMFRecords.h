#pragma once
// The layout of enhanced metafiles: records of 32-bit type and byte size, a header record
// first and an end-of-file record last.
#include <cstddef>
#include <cstdint>

namespace pixtrel::emf {

constexpr uint32_t kHeaderRecord = 1;
constexpr uint32_t kEndOfFileRecord = 14;
constexpr uint32_t kStretchDIBitsRecord = 81;

// Vector drawing records.
constexpr uint32_t kPolyBezierRecord = 2;
constexpr uint32_t kPolygonRecord = 3;
constexpr uint32_t kPolylineRecord = 4;
constexpr uint32_t kPolyBezierToRecord = 5;
constexpr uint32_t kPolylineToRecord = 6;
constexpr uint32_t kPolyPolylineRecord = 7;
constexpr uint32_t kPolyPolygonRecord = 8;
constexpr uint32_t kSetWindowExtentRecord = 9;
constexpr uint32_t kSetWindowOriginRecord = 10;
constexpr uint32_t kSetViewportExtentRecord = 11;
constexpr uint32_t kSetViewportOriginRecord = 12;
constexpr uint32_t kSetMapModeRecord = 17;
constexpr uint32_t kSetPolyFillModeRecord = 19;
constexpr uint32_t kMoveToRecord = 27;
constexpr uint32_t kSaveStateRecord = 33;
constexpr uint32_t kRestoreStateRecord = 34;
constexpr uint32_t kSelectObjectRecord = 37;
constexpr uint32_t kCreatePenRecord = 38;
constexpr uint32_t kCreateBrushRecord = 39;
constexpr uint32_t kDeleteObjectRecord = 40;
constexpr uint32_t kAngleArcRecord = 41;
constexpr uint32_t kEllipseRecord = 42;
constexpr uint32_t kRectangleRecord = 43;
constexpr uint32_t kRoundRectRecord = 44;
constexpr uint32_t kArcRecord = 45;
constexpr uint32_t kChordRecord = 46;
constexpr uint32_t kPieRecord = 47;
constexpr uint32_t kLineToRecord = 54;
constexpr uint32_t kArcToRecord = 55;
constexpr uint32_t kPolyDrawRecord = 56;
constexpr uint32_t kSetArcDirectionRecord = 57;
constexpr uint32_t kPolyBezier16Record = 85;
constexpr uint32_t kPolygon16Record = 86;
constexpr uint32_t kPolyline16Record = 87;
constexpr uint32_t kPolyBezierTo16Record = 88;
constexpr uint32_t kPolylineTo16Record = 89;
constexpr uint32_t kPolyPolyline16Record = 90;
constexpr uint32_t kPolyPolygon16Record = 91;
constexpr uint32_t kPolyDraw16Record = 92;
constexpr uint32_t kExtCreatePenRecord = 95;

// World transforms, raster operations, paths, clipping, pixels and bitmaps.
constexpr uint32_t kSetPixelRecord = 15;
constexpr uint32_t kSetRop2Record = 20;
constexpr uint32_t kSetMetaRegionRecord = 23;
constexpr uint32_t kOffsetClipRegionRecord = 26;
constexpr uint32_t kExcludeClipRectRecord = 29;
constexpr uint32_t kIntersectClipRectRecord = 30;
constexpr uint32_t kSetWorldTransformRecord = 35;
constexpr uint32_t kModifyWorldTransformRecord = 36;
constexpr uint32_t kBeginPathRecord = 59;
constexpr uint32_t kEndPathRecord = 60;
constexpr uint32_t kCloseFigureRecord = 61;
constexpr uint32_t kFillPathRecord = 62;
constexpr uint32_t kStrokeAndFillPathRecord = 63;
constexpr uint32_t kStrokePathRecord = 64;
constexpr uint32_t kFlattenPathRecord = 65;
constexpr uint32_t kWidenPathRecord = 66;
constexpr uint32_t kSelectClipPathRecord = 67;
constexpr uint32_t kAbortPathRecord = 68;
constexpr uint32_t kExtSelectClipRegionRecord = 75;
constexpr uint32_t kBitBltRecord = 76;
constexpr uint32_t kStretchBltRecord = 77;
constexpr uint32_t kSetDIBitsToDeviceRecord = 80;

// Text records.
constexpr uint32_t kSetBackgroundModeRecord = 18;
constexpr uint32_t kSetTextAlignRecord = 22;
constexpr uint32_t kSetTextColorRecord = 24;
constexpr uint32_t kSetBackgroundColorRecord = 25;
constexpr uint32_t kExtCreateFontRecord = 82;
constexpr uint32_t kExtTextOutARecord = 83;
constexpr uint32_t kExtTextOutWRecord = 84;
constexpr uint32_t kSmallTextOutRecord = 108;

constexpr uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr size_t kSignatureOffset = 40;
// The header record without the optional extensions that later versions append.
constexpr size_t kHeaderSize = 88;
constexpr size_t kRecordHeaderSize = 8;
constexpr size_t kEndOfFileSize = 20;
// A stretched bitmap: the fixed fields before the bitmap information and its bits.
constexpr size_t kStretchDIBitsFixedSize = 80;

// Field offsets in the header record.
constexpr size_t kBoundsOffset = 8;  // inclusive rectangle in reference-device pixels
constexpr size_t kFrameOffset = 24;  // inclusive rectangle in hundredths of a millimetre
constexpr size_t kFileBytesOffset = 48;
constexpr size_t kHandleCountOffset = 56;        // 16 bits
constexpr size_t kDevicePixelsOffset = 72;       // width, height of the reference device
constexpr size_t kDeviceMillimetresOffset = 80;  // its size in millimetres

// Windows' copy of the source pixels to the destination.
constexpr uint32_t kSourceCopy = 0x00CC0020;

// Pictures are sized at the resolution of a screen of 96 pixels per inch.
constexpr int32_t kPixelsPerInch = 96;
constexpr int32_t kHundredthsMillimetrePerInch = 2540;

}  // namespace pixtrel::emf
