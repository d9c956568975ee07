#pragma once
// The fields of the text-drawing records of enhanced metafiles, read with every offset and
// count checked against the record.
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/metafile/EMFRecordPoints.h"

namespace pixtrel {

// Options of a text record as files store them.
namespace text_options {
constexpr uint32_t kOpaque = 0x0002;      // fill the rectangle in the background colour first
constexpr uint32_t kClipped = 0x0004;     // draw nothing outside the rectangle
constexpr uint32_t kGlyphIndex = 0x0010;  // the string holds glyph indexes, not characters
constexpr uint32_t kNoRectangle = 0x0100;
constexpr uint32_t kSmallChars = 0x0200;     // a short text record's string is 8-bit
constexpr uint32_t kPairedSpacing = 0x2000;  // the spacing array holds x and y for each character
}  // namespace text_options

struct TLogicalRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// One text output: where, what, and the optional spacing and rectangle.
struct TEMFTextOut {
  TLogicalPoint reference;
  std::vector<uint32_t> codes;  // characters (or glyph indexes, see Options)
  uint32_t options = 0;
  std::optional<TLogicalRect> rectangle;
  // Logical distance from each character to the next along x and, for paired spacing, y;
  // empty when the face's own advances apply.
  std::vector<int32_t> dx;
  std::vector<int32_t> dy;
};

// No record draws more characters than this; the rest of a longer string is left out.
constexpr uint32_t kMaxTextCharacters = 1 << 16;

// Character width of a record's string.
enum class TTextEncoding { Utf16, Latin1 };

// An extended text output record (both kinds). Raises EInOutError "Read less than expected"
// when the string or the spacing array lies outside the record.
TEMFTextOut ReadExtTextOut(const TEMFRecord& record, TTextEncoding encoding);

// A short text output record: position, count, options, optional bounds, string.
TEMFTextOut ReadSmallTextOut(const TEMFRecord& record);

}  // namespace pixtrel
