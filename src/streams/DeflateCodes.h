#pragma once
// The fixed tables of the deflate format (RFC 1951 3.2.5-3.2.7): length and distance symbols
// with their extra bits, the order of the code-length code, and the fixed Huffman code.
#include <bit>
#include <cstdint>

namespace pixtrel {

constexpr int kLiteralSymbols = 288;  // literal/length alphabet incl. the two unused symbols
constexpr int kDistanceSymbols = 32;
constexpr int kCodeLengthSymbols = 19;
constexpr int kEndOfBlock = 256;
constexpr int kMaxCodeLength = 15;
constexpr int kMaxCodeLengthCodeLength = 7;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kMaxDistance = 32768;

extern const uint8_t kCodeLengthOrder[kCodeLengthSymbols];

// Symbol, extra value and extra bit count of a match length (3..258) or distance (1..32768).
struct TSymbolWithExtra {
  int Symbol;
  uint32_t Extra;
  int ExtraBits;
};
// (Inline: the compressor asks for them at every match it weighs.)
inline TSymbolWithExtra LengthSymbol(int length) {
  if (length <= 10) return {254 + length, 0, 0};
  if (length == kMaxMatch) return {285, 0, 0};
  // 1 extra bit for 11-18, 2 for 19-34, ... 5 for 131-257.
  const int extraBits = std::bit_width(static_cast<unsigned>(length - 3)) - 3;
  const int e = length - ((4 << extraBits) | 3);
  return {261 + 4 * extraBits + (e >> extraBits), static_cast<uint32_t>(e & ((1 << extraBits) - 1)), extraBits};
}
inline TSymbolWithExtra DistanceSymbol(int distance) {
  if (distance <= 4) return {distance - 1, 0, 0};
  const unsigned d = static_cast<unsigned>(distance - 1);
  const int extraBits = std::bit_width(d) - 2;  // halvings of d / 4 until 0
  return {2 * (extraBits + 1) + static_cast<int>((d >> extraBits) & 1), d & ((1u << extraBits) - 1), extraBits};
}

// Base value and extra bit count of length symbols 257..285 and distance symbols 0..29.
struct TBaseWithExtra {
  uint16_t Base;
  uint8_t ExtraBits;
};
extern const TBaseWithExtra kLengthBase[29];
extern const TBaseWithExtra kDistanceBase[30];

// Code lengths of the fixed literal/length code (RFC 1951 3.2.6). Symbols 286 and 287 take part
// in the code but are never valid data.
void FixedLiteralLengths(uint8_t* lengths);

}  // namespace pixtrel
