#pragma once
// Estimates, in bits, of what a match and the literals it replaces will cost in the next block:
// the code lengths of the last dynamic block written (the fixed code's before the first one).
// The lazy compressor takes a match only where it is cheaper than its bytes sent as literals.
#include <cstdint>

#include "streams/DeflateCodes.h"
#include "streams/DeflateMatchFinder.h"
#include "streams/Huffman.h"

namespace pixtrel {

class TDeflateCostModel {
public:
  TDeflateCostModel();

  // Takes the code lengths of a block just built; symbols without a code get a long estimate,
  // so that they can come back when the data change.
  void Learn(const THuffmanCodeTable& literals, const THuffmanCodeTable& distances);
  // Whether the match costs fewer bits than its bytes (at Bytes) sent as literals.
  bool MatchPays(const uint8_t* bytes, const TDeflateMatch& match) const;

private:
  uint8_t literalBits_[kLiteralSymbols];
  uint8_t distanceBits_[kDistanceSymbols];
};

}  // namespace pixtrel
