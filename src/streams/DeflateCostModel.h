#pragma once
// Estimates, in bits, of what a match and the literals it replaces will cost in the next block
// (the fixed code's lengths before the first block). Matches are priced by the length and
// distance codes of the last dynamic block; literals by a code built for the recent bytes as
// if all of them were sent as literals, so that taking many matches does not make literals
// look dearer and draw in yet more matches. The lazy compressor takes a match only where it is
// cheaper than its bytes sent as literals.
#include <cstdint>

#include "streams/DeflateCodes.h"
#include "streams/DeflateMatchFinder.h"
#include "streams/Huffman.h"

namespace pixtrel {

class TDeflateCostModel {
public:
  TDeflateCostModel();

  // Takes the length and distance code lengths of a block just built and prices literals by
  // the Count bytes of the ring Window that end before window position End. Symbols without a
  // code get a long estimate, so that they can come back when the data change.
  void Learn(const THuffmanCodeTable& literals, const THuffmanCodeTable& distances, const uint8_t* window, uint16_t end,
             int count);
  // Whether the match costs fewer bits than its bytes (at Bytes) sent as literals.
  bool MatchPays(const uint8_t* bytes, const TDeflateMatch& match) const {
    const int matchBits = lengthBits_[match.Length] + distanceBits_[DistanceSymbol(match.Distance).Symbol];
    // Stops as soon as the literals cost more: long matches decide after a few bytes.
    int literalBits = 0;
    for (int i = 0; i < match.Length; ++i) {
      literalBits += literalBits_[bytes[i]];
      if (literalBits > matchBits) return true;
    }
    return false;
  }

private:
  // Prices a length and a distance by their symbols' code lengths plus their extra bits.
  void PriceMatches();

  uint8_t literalBits_[kLiteralSymbols];
  uint8_t distanceCodeBits_[kDistanceSymbols];
  uint8_t lengthBits_[kMaxMatch + 1];
  uint8_t distanceBits_[kDistanceSymbols];
};

}  // namespace pixtrel
