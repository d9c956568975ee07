#pragma once
// The layout of Windows metafiles, and the check every one passes before it is played: each
// record's length is held against the file, bitmaps and point lists inside records against
// their record, escape records (printer data, nothing drawn) are dropped, text is kept only
// where a font is selected and saved states only to a bounded depth.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixtrel::wmf {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableSize = 22;
constexpr size_t kHeaderSize = 18;
// Every record starts with its size in 16-bit words (32 bits) and its function (16 bits).
constexpr size_t kRecordHeaderSize = 6;
constexpr uint32_t kMinRecordWords = 3;

constexpr uint16_t kEndOfFile = 0x0000;
constexpr uint16_t kSetWindowOrg = 0x020B;
constexpr uint16_t kSetWindowExt = 0x020C;
constexpr uint16_t kEscape = 0x0626;
constexpr uint16_t kTextOut = 0x0521;
constexpr uint16_t kExtTextOut = 0x0A32;
constexpr uint16_t kStretchDIB = 0x0F43;
constexpr uint16_t kCreateFontIndirect = 0x02FB;
constexpr uint16_t kSelectObject = 0x012D;
constexpr uint16_t kDeleteObject = 0x01F0;
constexpr uint16_t kSaveDC = 0x001E;
constexpr uint16_t kRestoreDC = 0x0127;

// The bounds of a placeable metafile, in its own units, Inch of which make an inch.
struct TPlaceableBounds {
  int16_t left = 0;
  int16_t top = 0;
  int16_t right = 0;
  int16_t bottom = 0;
  uint16_t inch = 0;
};

struct TCheckedWMF {
  // The metafile as it is played: the placeable header (if there was one), the plain header
  // with its size fields made true, and the records kept, ending in an end-of-file record.
  std::vector<uint8_t> bytes;
  bool placeable = false;
  TPlaceableBounds bounds;
};

// Checks the Windows metafile (placeable or plain) of Length bytes at Data. The records run up
// to the end-of-file record or the end of the data. Raises EUnsupportedFileFormat "Unsupported
// file format" when it is not a Windows metafile or a record is shorter than a record header;
// EInOutError "Read less than expected" when a record runs past the end of the data. Records
// that cannot be played are left out: a bitmap its record cannot hold or that is beyond the
// load limits, a point list longer than its record, a saved state beyond a depth no drawing
// needs and a restore with no state saved.
TCheckedWMF CheckWMF(const uint8_t* data, size_t length);

// The placeable header for Bounds: key, handle 0, bounds, resolution, reserved 0, checksum.
void WritePlaceableHeader(uint8_t* header, const TPlaceableBounds& bounds);

// The plain header of a metafile of TotalWords words (headers and records, the placeable
// header not counted) whose records create up to ObjectCount objects at a time.
void WritePlainHeader(uint8_t* header, uint32_t totalWords, uint16_t objectCount, uint32_t largestRecordWords);

}  // namespace pixtrel::wmf
