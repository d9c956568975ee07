/*
 * Encodes code points and UTF-16 units as UTF-8 and decodes one UTF-8 sequence at a time,
 * rejecting every ill-formed one rather than guessing.
 */
#include "base/Utf8.h"

#include <cstdint>

namespace pixtrel {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

void AppendUtf8(std::string& out, char32_t code) {
  // Any value UTF-8 may not carry is swapped for U+FFFD before the length is chosen.
  if (code > 0x10FFFF || IsHighSurrogate(code) || IsLowSurrogate(code)) code = kReplacement;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    // Example: U+00E9 gives 0xC0|3 = 0xC3 and 0x80|0x29 = 0xA9.
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string Utf16ToUtf8(std::span<const uint16_t> units) {
  std::string text;
  for (size_t i = 0; i < units.size(); ++i) {
    // A pair needs a following unit: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
    if (IsHighSurrogate(units[i]) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
      AppendUtf8(text, CombineSurrogates(units[i], units[i + 1]));
      ++i;
    } else {
      AppendUtf8(text, units[i]);  // a lone surrogate becomes the replacement character
    }
  }
  return text;
}

size_t Utf8SequenceAt(std::string_view text, size_t at, char32_t& code) {
  // The caller must pass at < text.size(); this byte is read without a check.
  const auto lead = static_cast<uint8_t>(text[at]);
  size_t length;
  char32_t minimum;
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, minimum = 0x80, code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, minimum = 0x800, code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, minimum = 0x10000, code = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = code << 6 | (next & 0x3F);
  }
  // The minimum rejects overlong forms (C0 80 decodes to 0, which is below 0x80); leads F5 to F7
  // pass the mask but decode above 0x10FFFF.
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return 0;
  return length;
}

}  // namespace pixtrel
