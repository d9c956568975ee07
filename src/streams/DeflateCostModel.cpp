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
  for (uint8_t& bits : distanceBits_) bits = kFixedDistanceBits;
}

void TDeflateCostModel::Learn(const THuffmanCodeTable& literals, const THuffmanCodeTable& distances,
                              const uint8_t* window, uint16_t end, int count) {
  uint32_t byteFrequencies[kByteValues] = {};
  for (int i = 1; i <= count; ++i) ++byteFrequencies[window[static_cast<uint16_t>(end - i)]];
  THuffmanCodeTable byteCode;
  InitCodeTable(byteCode, kByteValues);
  BuildCodeLengths(byteCode, byteFrequencies, kMaxCodeLength);
  for (int s = 0; s < kByteValues; ++s) literalBits_[s] = BitsOf(byteCode.Entries[s]);
  for (int s = kByteValues; s < kLiteralSymbols; ++s) literalBits_[s] = BitsOf(literals.Entries[s]);
  for (int s = 0; s < kDistanceSymbols; ++s) distanceBits_[s] = BitsOf(distances.Entries[s]);
}

bool TDeflateCostModel::MatchPays(const uint8_t* bytes, const TDeflateMatch& match) const {
  const TSymbolWithExtra length = LengthSymbol(match.Length);
  const TSymbolWithExtra distance = DistanceSymbol(match.Distance);
  const int matchBits =
      literalBits_[length.Symbol] + length.ExtraBits + distanceBits_[distance.Symbol] + distance.ExtraBits;
  // Stops as soon as the literals cost more: long matches decide after a few bytes.
  int literalBits = 0;
  for (int i = 0; i < match.Length; ++i) {
    literalBits += literalBits_[bytes[i]];
    if (literalBits > matchBits) return true;
  }
  return false;
}

}  // namespace pixtrel
