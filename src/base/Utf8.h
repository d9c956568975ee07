#pragma once
// Text in UTF-8, the program's own encoding, from code points and from UTF-16 (the encoding of
// names inside Windows file formats).
#include <cstdint>
#include <span>
#include <string>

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

}  // namespace pixtrel
