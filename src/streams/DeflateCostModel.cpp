/*
 * Keeps the bit prices that MatchPays reads. The constructor starts from the fixed code's literal
 * lengths and 5 bits per distance symbol, and Learn replaces them after each lazy dynamic block.
 * Both end in PriceMatches, which must follow any change to literalBits_ or distanceCodeBits_,
 * because lengthBits_ and distanceBits_ are derived from them.
 */
#include "streams/DeflateCostModel.h"

namespace pixtrel {

namespace {

// A symbol missing from the last block is priced as a rare one would be.
constexpr uint8_t kMissingSymbolBits = 12;
constexpr uint8_t kFixedDistanceBits = 5;
constexpr int kByteValues = 256;

uint8_t BitsOf(const THuffmanCode& code) {
  return code.Length != 0 ? static_cast<uint8_t>(code.Length) : kMissingSymbolBits;
}

}  // namespace

TDeflateCostModel::TDeflateCostModel() {
  FixedLiteralLengths(literalBits_);
  for (uint8_t& bits : distanceCodeBits_) bits = kFixedDistanceBits;
  PriceMatches();
}

void TDeflateCostModel::PriceMatches() {
  for (int length = kMinMatch; length <= kMaxMatch; ++length) {
    const TSymbolWithExtra symbol = LengthSymbol(length);
    // Example: length 11 maps to symbol 265 with one extra bit, so lengthBits_[11] is that
    // symbol's code length plus 1.
    lengthBits_[length] = static_cast<uint8_t>(literalBits_[symbol.Symbol] + symbol.ExtraBits);
  }
  for (int s = 0; s < kDistanceSymbols; ++s)
    distanceBits_[s] = static_cast<uint8_t>(distanceCodeBits_[s] + (s < 30 ? kDistanceBase[s].ExtraBits : 0));
}

void TDeflateCostModel::Learn(const THuffmanCodeTable& literals, const THuffmanCodeTable& distances,
                              const uint8_t* window, uint16_t end, int count) {
  uint32_t byteFrequencies[kByteValues] = {};
  // The uint16_t cast wraps the index modulo 65536, so counting back can cross the ring start:
  // with End 2, i = 3 reads position 65535.
  for (int i = 1; i <= count; ++i) ++byteFrequencies[window[static_cast<uint16_t>(end - i)]];
  THuffmanCodeTable byteCode;
  InitCodeTable(byteCode, kByteValues);
  BuildCodeLengths(byteCode, byteFrequencies, kMaxCodeLength);
  for (int s = 0; s < kByteValues; ++s) literalBits_[s] = BitsOf(byteCode.Entries[s]);
  // End-of-block and the length symbols keep the block's own literal/length lengths; only the byte
  // part is rebuilt from the history.
  for (int s = kByteValues; s < kLiteralSymbols; ++s) literalBits_[s] = BitsOf(literals.Entries[s]);
  for (int s = 0; s < kDistanceSymbols; ++s) distanceCodeBits_[s] = BitsOf(distances.Entries[s]);
  PriceMatches();
}

}  // namespace pixtrel
