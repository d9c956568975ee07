#pragma once
// Single-byte Windows code pages as RTF files use them: \ansicpgN names the document's code page
// and \fcharsetN the code page of a font; \'hh bytes are decoded through it.

#include <optional>

namespace zelvik::rtf {

constexpr int kDefaultCodePage = 1252;

// The code page of an RTF \fcharset value, or nothing for charsets without a single-byte table.
std::optional<int> CodePageOfCharset(int charset);

// Whether a table for the code page exists; unknown code pages are read as 1252.
bool IsKnownCodePage(int codePage);

// The character of a byte in the code page (bytes below 0x80 are ASCII).
char32_t DecodeByte(int codePage, unsigned char byte);

// The byte of a character in the code page, or nothing when the page cannot express it.
std::optional<unsigned char> EncodeChar(int codePage, char32_t ch);

}  // namespace zelvik::rtf
