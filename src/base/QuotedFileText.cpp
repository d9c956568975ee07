#include "base/QuotedFileText.h"

#include <cstdint>

namespace pixtrel {

namespace {

// Bytes of the well-formed UTF-8 sequence at Text[At] and its code point; 0 bytes when the byte
// there starts none (a stray continuation byte, an overlong form, a surrogate, beyond U+10FFFF).
size_t Utf8SequenceAt(std::string_view text, size_t at, char32_t& code) {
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
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return 0;
  return length;
}

bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

void AppendEscaped(std::string& out, std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (const char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
  }
}

}  // namespace

std::string QuoteFileText(std::string_view text) {
  std::string out;
  size_t characters = 0;
  size_t at = 0;
  for (; at < text.size() && characters < kMaxQuotedCharacters; ++characters) {
    char32_t code = 0;
    const size_t length = Utf8SequenceAt(text, at, code);
    if (length == 0) {
      AppendEscaped(out, text.substr(at, 1));
      ++at;
      continue;
    }
    if (IsControl(code))
      AppendEscaped(out, text.substr(at, length));
    else
      out.append(text.substr(at, length));
    at += length;
  }
  if (at < text.size()) out += "...";
  return out;
}

}  // namespace pixtrel
