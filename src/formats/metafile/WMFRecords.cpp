#include "formats/metafile/WMFRecords.h"

#include <algorithm>
#include <optional>

#include "base/ByteOrder.h"
#include "base/Exceptions.h"
#include "formats/bmp/DeviceIndependentBitmap.h"
#include "formats/metafile/MetafileKind.h"
#include "formats/metafile/WMFFontSlots.h"
#include "image/LinearBitmap.h"

namespace pixtrel::wmf {

namespace {

constexpr uint16_t kDibBitBlt = 0x0940;
constexpr uint16_t kDibStretchBlt = 0x0B41;
constexpr uint16_t kSetDibToDevice = 0x0D33;
constexpr uint16_t kDibCreatePatternBrush = 0x0142;
constexpr uint16_t kPolygon = 0x0324;
constexpr uint16_t kPolyline = 0x0325;
constexpr uint16_t kPolyPolygon = 0x0538;
constexpr uint16_t kCreateBitmap = 0x06FE;
constexpr uint16_t kCreateBitmapIndirect = 0x02FD;

// Far deeper than any drawing nests its states, and shallow enough that the player's saves
// stay cheap.
constexpr size_t kMaxSavedStates = 1024;

// Where the packed bitmap starts among the parameters of a record that carries one.
std::optional<size_t> BitmapOffset(uint16_t function) {
  switch (function) {
    case kStretchDIB: return 22;
    case kDibStretchBlt: return 20;
    case kDibBitBlt: return 16;
    case kSetDibToDevice: return 18;
    case kDibCreatePatternBrush: return 4;
    default: return std::nullopt;
  }
}

// A bitmap inside a record is decoded once here under the same rules as every other bitmap,
// so the player never sees one that its record cannot hold or the load limits refuse.
void CheckRecordBitmap(const uint8_t* params, size_t paramBytes, size_t offset) {
  // The blits without a bitmap of their own (they copy from the screen) are shorter.
  if (paramBytes < offset + 4) return;
  TLinearBitmap scratch;
  DecodePackedDIB(params + offset, paramBytes - offset, scratch);
  // The player allocates the colour table the header declares, whatever the bit count: a
  // count that its record cannot hold (four bytes an entry) would have it ask for gigabytes.
  constexpr size_t kInfoHeaderSize = 40;
  const uint32_t headerSize = ReadLE32(params + offset);
  if (headerSize >= kInfoHeaderSize && paramBytes - offset >= headerSize) {
    const uint64_t colorsUsed = ReadLE32(params + offset + 32);
    if (colorsUsed * 4 > paramBytes - offset - headerSize) RaiseErrorInBitmapData();
  }
}

void RefuseLongPointList(int64_t pointBytes, size_t available) {
  if (pointBytes < 0 || static_cast<uint64_t>(pointBytes) > available) RaiseErrorInBitmapData();
}

// Polygons and polylines: a count and that many (x, y) pairs of 16-bit values. Poly-polygons:
// a polygon count, one point count per polygon, then all the points.
void CheckPointLists(uint16_t function, const uint8_t* params, size_t paramBytes) {
  if (function == kPolygon || function == kPolyline) {
    if (paramBytes < 2) RefuseLongPointList(1, 0);
    RefuseLongPointList(int64_t{ReadLE16(params)} * 4, paramBytes - 2);
  } else if (function == kPolyPolygon) {
    if (paramBytes < 2) RefuseLongPointList(1, 0);
    const int64_t polygons = ReadLE16(params);
    RefuseLongPointList(polygons * 2, paramBytes - 2);
    int64_t points = 0;
    for (int64_t i = 0; i < polygons; ++i) points += ReadLE16(params + 2 + 2 * i);
    RefuseLongPointList(polygons * 2 + points * 4, paramBytes - 2);
  }
}

// Text: a byte count and the characters (then the position); extended text: the position, the
// count, options that may add a rectangle, then the characters.
bool TextFitsRecord(uint16_t function, const uint8_t* params, size_t paramBytes) {
  constexpr uint16_t kRectangleOptions = 0x0006;  // opaque or clipped
  if (function == kTextOut) {
    if (paramBytes < 2) return false;
    const int64_t count = static_cast<int16_t>(ReadLE16(params));
    return count >= 0 && 2 + (count + 1) / 2 * 2 + 4 <= static_cast<int64_t>(paramBytes);
  }
  if (paramBytes < 8) return false;
  const int64_t count = static_cast<int16_t>(ReadLE16(params + 4));
  const int64_t before = (ReadLE16(params + 6) & kRectangleOptions) != 0 ? 16 : 8;
  return count >= 0 && before + count <= static_cast<int64_t>(paramBytes);
}

// A font record as the player reads it: the fixed fields and a face name of at most 31
// characters that ends in a zero within the record, whatever the file held.
void AppendFontRecord(const uint8_t* record, size_t recordBytes, std::vector<uint8_t>& bytes) {
  constexpr size_t kFontParamBytes = 18 + 32;
  uint8_t font[kRecordHeaderSize + kFontParamBytes] = {};
  std::copy_n(record, std::min(recordBytes, sizeof font - 1), font);
  WriteLE32(font, sizeof font / 2);
  bytes.insert(bytes.end(), font, font + sizeof font);
}

// Whether the bitmap and point lists of a record fit it; a record whose do not is left out.
bool RecordFits(uint16_t function, const uint8_t* params, size_t paramBytes) {
  try {
    if (const auto offset = BitmapOffset(function)) CheckRecordBitmap(params, paramBytes, *offset);
    CheckPointLists(function, params, paramBytes);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// The player's saved states: every save adds one and every restore takes one off, whatever
// state it names, and a restore with none saved stops the play. A save costs the player time
// in proportion to the states it holds, so saves beyond a depth no drawing needs are left out,
// and so are restores with nothing to restore.
class TSavedStateDepth {
public:
  bool Admits(uint16_t function) const {
    if (function == kSaveDC) return depth_ < kMaxSavedStates;
    if (function == kRestoreDC) return depth_ > 0;
    return true;
  }
  void Play(uint16_t function) {
    if (function == kSaveDC) ++depth_;
    if (function == kRestoreDC) --depth_;
  }

private:
  size_t depth_ = 0;
};

TPlaceableBounds ReadPlaceableBounds(const uint8_t* header) {
  return {static_cast<int16_t>(ReadLE16(header + 6)), static_cast<int16_t>(ReadLE16(header + 8)),
          static_cast<int16_t>(ReadLE16(header + 10)), static_cast<int16_t>(ReadLE16(header + 12)),
          ReadLE16(header + 14)};
}

// Escapes talk to a printer; the old bitmap objects are for memory devices, which a picture is
// not (and the player's slots for them are not followed). Text is played only in a font: the
// player's text drawing reads the selected font without looking whether there is one.
bool Plays(uint16_t function, const uint8_t* params, size_t paramBytes, const TFontSlots& fonts) {
  switch (function) {
    case kEscape:
    case kCreateBitmap:
    case kCreateBitmapIndirect: return false;
    case kTextOut:
    case kExtTextOut: return fonts.FontSelected() && TextFitsRecord(function, params, paramBytes);
    default: return true;
  }
}

void AppendEndOfFile(std::vector<uint8_t>& bytes) {
  const uint8_t record[kRecordHeaderSize] = {3, 0, 0, 0, 0, 0};
  bytes.insert(bytes.end(), record, record + kRecordHeaderSize);
}

}  // namespace

TCheckedWMF CheckWMF(const uint8_t* data, size_t length) {
  const TMetafileKind kind = ClassifyMetafile(data, length);
  if (kind != TMetafileKind::PlaceableWMF && kind != TMetafileKind::PlainWMF) RaiseUnsupportedFileFormat();

  TCheckedWMF result;
  result.placeable = kind == TMetafileKind::PlaceableWMF;
  size_t position = 0;
  if (result.placeable) {
    result.bounds = ReadPlaceableBounds(data);
    position = kPlaceableSize;
  }
  const size_t plainStart = position;
  const uint16_t objectCount = ReadLE16(data + plainStart + 10);
  result.bytes.assign(data, data + position + kHeaderSize);
  position += kHeaderSize;

  uint32_t largestRecordWords = kMinRecordWords;
  TFontSlots fonts(objectCount);
  TSavedStateDepth savedStates;
  while (position < length) {
    if (length - position < kRecordHeaderSize) RaiseReadLessThanExpected();
    const uint32_t words = ReadLE32(data + position);
    const uint16_t function = ReadLE16(data + position + 4);
    if (words < kMinRecordWords) RaiseUnsupportedFileFormat();
    if (uint64_t{words} * 2 > length - position) RaiseReadLessThanExpected();
    const size_t recordBytes = size_t{words} * 2;
    if (function == kEndOfFile) break;
    const uint8_t* params = data + position + kRecordHeaderSize;
    const size_t paramBytes = recordBytes - kRecordHeaderSize;
    if (Plays(function, params, paramBytes, fonts) && savedStates.Admits(function) &&
        RecordFits(function, params, paramBytes)) {
      fonts.Play(function, params, paramBytes);
      savedStates.Play(function);
      const size_t before = result.bytes.size();
      if (function == kCreateFontIndirect) {
        AppendFontRecord(data + position, recordBytes, result.bytes);
      } else {
        result.bytes.insert(result.bytes.end(), data + position, data + position + recordBytes);
      }
      largestRecordWords = std::max(largestRecordWords, static_cast<uint32_t>((result.bytes.size() - before) / 2));
    }
    position += recordBytes;
  }
  AppendEndOfFile(result.bytes);

  const size_t plainBytes = result.bytes.size() - plainStart;
  WritePlainHeader(result.bytes.data() + plainStart, static_cast<uint32_t>(plainBytes / 2), objectCount,
                   largestRecordWords);
  if (result.placeable) WritePlaceableHeader(result.bytes.data(), result.bounds);
  return result;
}

void WritePlaceableHeader(uint8_t* header, const TPlaceableBounds& bounds) {
  WriteLE32(header, kPlaceableKey);
  WriteLE16(header + 4, 0);
  WriteLE16(header + 6, static_cast<uint16_t>(bounds.left));
  WriteLE16(header + 8, static_cast<uint16_t>(bounds.top));
  WriteLE16(header + 10, static_cast<uint16_t>(bounds.right));
  WriteLE16(header + 12, static_cast<uint16_t>(bounds.bottom));
  WriteLE16(header + 14, bounds.inch);
  WriteLE32(header + 16, 0);
  // The checksum makes the XOR of all eleven words zero.
  uint16_t checksum = 0;
  for (size_t i = 0; i < 20; i += 2) checksum ^= ReadLE16(header + i);
  WriteLE16(header + 20, checksum);
}

void WritePlainHeader(uint8_t* header, uint32_t totalWords, uint16_t objectCount, uint32_t largestRecordWords) {
  WriteLE16(header, 1);  // a memory metafile, as most writers mark even metafiles on disk
  WriteLE16(header + 2, kHeaderSize / 2);
  WriteLE16(header + 4, 0x0300);
  WriteLE32(header + 6, totalWords);
  WriteLE16(header + 10, objectCount);
  WriteLE32(header + 12, largestRecordWords);
  WriteLE16(header + 16, 0);
}

}  // namespace pixtrel::wmf
