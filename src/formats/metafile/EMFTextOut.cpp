/*
 * Turns the extended text records (8-bit or UTF-16) and the short text record into one
 * TEMFTextOut: the reference point, the options, an optional rectangle, the character codes and
 * the optional spacing. The rectangle is present unless kNoRectangle is set. When it is missing,
 * the fields after it move 16 bytes earlier. The full stored count is checked against the record,
 * but at most kMaxTextCharacters codes are kept. The spacing array is then sized to the codes that
 * were kept, so the codes must be read before the spacing.
 */
#include "formats/metafile/EMFTextOut.h"

#include <algorithm>

#include "base/ByteOrder.h"
#include "base/Exceptions.h"

namespace pixtrel {

namespace {

// An extended text record: bounds, graphics mode and two scales, then the text block.
constexpr size_t kReferenceOffset = 36;
constexpr size_t kCountOffset = 44;
// The string and spacing offsets are counted from the record's first byte, because they are added
// to record.data.
constexpr size_t kStringOffsetField = 48;
constexpr size_t kOptionsOffset = 52;
constexpr size_t kRectangleOffset = 56;
constexpr size_t kRectangleBytes = 16;

// A short text record: position, count, options, graphics mode and scales, bounds, string.
constexpr size_t kSmallCountOffset = 16;
constexpr size_t kSmallOptionsOffset = 20;
// Without a rectangle, a short record's string starts at byte 36; with one, it starts at byte 52.
constexpr size_t kSmallRectangleOffset = 36;

TLogicalRect ReadRect(const TEMFRecord& record, size_t offset) {
  record.Need(offset, kRectangleBytes);
  return {record.Int32(offset), record.Int32(offset + 4), record.Int32(offset + 8), record.Int32(offset + 12)};
}

std::vector<uint32_t> ReadCodes(const TEMFRecord& record, size_t offset, uint32_t count, size_t unitBytes) {
  record.NeedItems(offset, count, unitBytes);
  // The whole stored count has already been checked, but only the first kMaxTextCharacters codes
  // are kept, so a longer string is cut short.
  std::vector<uint32_t> codes(std::min(count, kMaxTextCharacters));
  const uint8_t* p = record.data + offset;
  for (size_t i = 0; i < codes.size(); ++i) codes[i] = unitBytes == 2 ? ReadLE16(p + 2 * i) : p[i];
  return codes;
}

void ReadSpacing(const TEMFRecord& record, uint32_t offset, uint32_t count, TEMFTextOut& text) {
  // An offset of 0 means the record has no spacing array; dx and dy stay empty, and the face's own
  // advances are used.
  if (offset == 0) return;
  const bool paired = (text.options & text_options::kPairedSpacing) != 0;
  const size_t stride = paired ? 8 : 4;
  // Every stored entry is checked, although only codes.size() entries are read. For example,
  // paired spacing with a count of 3 needs 3 × 8 = 24 bytes.
  record.NeedItems(offset, count, stride);
  const size_t used = text.codes.size();
  text.dx.resize(used);
  if (paired) text.dy.resize(used);
  for (size_t i = 0; i < used; ++i) {
    const uint8_t* p = record.data + offset + i * stride;
    text.dx[i] = ReadLE32Signed(p);
    if (paired) text.dy[i] = ReadLE32Signed(p + 4);
  }
}

}  // namespace

TEMFTextOut ReadExtTextOut(const TEMFRecord& record, TTextEncoding encoding) {
  TEMFTextOut text;
  text.reference = {record.Int32(kReferenceOffset), record.Int32(kReferenceOffset + 4)};
  const uint32_t count = record.UInt32(kCountOffset);
  const uint32_t stringOffset = record.UInt32(kStringOffsetField);
  text.options = record.UInt32(kOptionsOffset);
  size_t spacingField = kRectangleOffset;
  if ((text.options & text_options::kNoRectangle) == 0) {
    text.rectangle = ReadRect(record, kRectangleOffset);
    spacingField += kRectangleBytes;
  }
  // The spacing offset field is at byte 72 after a rectangle, or at byte 56 without one.
  const uint32_t spacingOffset = record.UInt32(spacingField);
  text.codes = ReadCodes(record, stringOffset, count, encoding == TTextEncoding::Utf16 ? 2 : 1);
  // ReadSpacing must run after the codes are read, because it sizes dx and dy by codes.size().
  ReadSpacing(record, spacingOffset, count, text);
  return text;
}

TEMFTextOut ReadSmallTextOut(const TEMFRecord& record) {
  TEMFTextOut text;
  text.reference = {record.Int32(8), record.Int32(12)};
  const uint32_t count = record.UInt32(kSmallCountOffset);
  text.options = record.UInt32(kSmallOptionsOffset);
  size_t stringOffset = kSmallRectangleOffset;
  if ((text.options & text_options::kNoRectangle) == 0) {
    text.rectangle = ReadRect(record, kSmallRectangleOffset);
    stringOffset += kRectangleBytes;
  }
  const bool smallChars = (text.options & text_options::kSmallChars) != 0;
  // Without kSmallChars, the string is UTF-16 at 2 bytes per code.
  text.codes = ReadCodes(record, stringOffset, count, smallChars ? 1 : 2);
  return text;
}

}  // namespace pixtrel
