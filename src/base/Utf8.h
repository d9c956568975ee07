#pragma once
// Text in UTF-8, the program's own encoding, from code points and from UTF-16 (the encoding of
// names inside Windows file formats), and telling UTF-8 from other bytes in what files hold.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pixtrel {

// The halves of a UTF-16 surrogate pair, and the code point the pair stands for.
constexpr bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
constexpr bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }
constexpr char32_t CombineSurrogates(uint32_t high, uint32_t low) {
  return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// Appends the UTF-8 form of Code; surrogates and values above U+10FFFF become U+FFFD.
void AppendUtf8(std::string& out, char32_t code);

// UTF-16 code units as UTF-8; surrogate pairs are joined, a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::span<const uint16_t> units);

// Bytes of the well-formed UTF-8 sequence at text[at] and its code point; 0 bytes when the byte
// there starts none (a stray continuation byte, a cut sequence, an overlong form, a surrogate,
// beyond U+10FFFF).
size_t Utf8SequenceAt(std::string_view text, size_t at, char32_t& code);

// The same, when only the length matters.
inline size_t Utf8SequenceLength(std::string_view text, size_t at) {
  char32_t code = 0;
  return Utf8SequenceAt(text, at, code);
}

}  // namespace pixtrel
