/*
 * Walks the text one UTF-8 sequence at a time. Printable characters are copied, while control
 * characters and bytes outside any sequence become hex escapes. The walk stops at the character
 * limit.
 */
#include "base/QuotedFileText.h"

#include <cstdint>

#include "base/Utf8.h"

namespace pixtrel {

namespace {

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
    // A zero length escapes one byte and moves on, so the walk always advances.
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
  // Each escaped byte counts as one character, and "..." is added only when bytes remain past the
  // limit.
  if (at < text.size()) out += "...";
  return out;
}

}  // namespace pixtrel
