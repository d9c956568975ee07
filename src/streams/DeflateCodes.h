#pragma once
// The fixed tables of the deflate format (RFC 1951 3.2.5-3.2.7): length and distance symbols
// with their extra bits, the order of the code-length code, and the fixed Huffman code.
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
TSymbolWithExtra LengthSymbol(int length);
TSymbolWithExtra DistanceSymbol(int distance);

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
