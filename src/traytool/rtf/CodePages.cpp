/*
 * Maps RTF charset numbers to Windows code pages and converts single bytes to and from Unicode. It
 * uses 128-entry tables that cover bytes 0x80–0xFF, while bytes below 0x80 pass through as ASCII.
 * UpperHalf picks the table, and both conversions fall back to the 1252 table for any code page
 * without one.
 */
#include "rtf/CodePages.h"

namespace zelvik::rtf {

extern const char32_t kCodePage1250[128];
extern const char32_t kCodePage1251[128];
extern const char32_t kCodePage1252[128];
extern const char32_t kCodePage1253[128];
extern const char32_t kCodePage1254[128];
extern const char32_t kCodePage1257[128];

namespace {

const char32_t* UpperHalf(int codePage) {
  switch (codePage) {
    case 1250: return kCodePage1250;
    case 1251: return kCodePage1251;
    case 1252: return kCodePage1252;
    case 1253: return kCodePage1253;
    case 1254: return kCodePage1254;
    case 1257: return kCodePage1257;
    default: return nullptr;
  }
}

// Unknown code pages are read and written as 1252, so DecodeByte never indexes a null table.
const char32_t* UpperHalfOrDefault(int codePage) {
  const char32_t* table = UpperHalf(codePage);
  return table ? table : kCodePage1252;
}

}  // namespace

std::optional<int> CodePageOfCharset(int charset) {
  switch (charset) {
    case 0: return 1252;    // ANSI
    case 161: return 1253;  // Greek
    case 162: return 1254;  // Turkish
    case 186: return 1257;  // Baltic
    case 204: return 1251;  // Cyrillic
    case 238: return 1250;  // Eastern European
    default: return std::nullopt;
  }
}

bool IsKnownCodePage(int codePage) { return UpperHalf(codePage) != nullptr; }

char32_t DecodeByte(int codePage, unsigned char byte) {
  if (byte < 0x80) return byte;
  return UpperHalfOrDefault(codePage)[byte - 0x80];
}

std::optional<unsigned char> EncodeChar(int codePage, char32_t ch) {
  if (ch < 0x80) return static_cast<unsigned char>(ch);
  const char32_t* table = UpperHalfOrDefault(codePage);
  for (int i = 0; i < 128; ++i) {
    // Linear search of the 128 entries. U+FFFD never encodes to a byte, even where a table holds
    // it.
    if (table[i] == ch && ch != 0xFFFD) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

}  // namespace zelvik::rtf
