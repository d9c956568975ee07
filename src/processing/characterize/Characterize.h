#pragma once
// An 8-bit grey image as lines of text: along each text row the character whose darkness in the
// font best matches the image area it would cover, the darkest character standing for black and
// an empty cell for white.
#include <string>
#include <string_view>
#include <vector>

#include "processing/characterize/GlyphDarkness.h"

namespace pixtrel {

class TLinearBitmap;

// A character set holds at most this many characters.
inline constexpr size_t kMaxCharacterSetLength = 255;

// Codes 32 ... 159, 161 ... 191 and 247 of the Windows Latin-1 code page, in that order,
// without the five codes the code page leaves unassigned (they have no character to draw).
std::u32string DefaultCharacterSet();

// The characters of UTF-8 Text in order, each once; raises Exception "A character set holds 1
// to 255 characters" for an empty or a longer set, and "The character set is not valid UTF-8
// text".
std::u32string CharacterSetFromText(std::string_view text);
// The set as UTF-8 text.
std::string CharacterSetText(std::u32string_view set);

// The rows of text for Image (Indexed8, its bytes taken as grey levels), one per full text row
// of the cells' height, trailing spaces removed. A row ends where the first character of the
// set no longer fits. Other formats raise "Unsupported pixel format".
std::vector<std::string> CharacterizeImage(const TLinearBitmap& image, const TCharacterMeasures& measures);

// The rows as the text of a file: each row ended by a line feed.
std::string CharacterizedText(const std::vector<std::string>& rows);

// Image scaled so that its text is about Columns characters wide: its width becomes Columns
// times the set's mean character width, its height in proportion (at least one pixel each).
// Columns 0 leaves it as it is.
void ScaleForColumns(TLinearBitmap& image, const TCharacterMeasures& measures, int32_t columns);

}  // namespace pixtrel
