#pragma once
// The gamma table's compression from linear values to bytes, for callers that mix in single
// precision: each entry tells the byte and whether a neighbouring index gives another byte.
//
// A float mix of linear values (0..255) lies within a few hundredths of a step of 1/256 of the
// double-precision mix, so the double's table index is the float's rounded index or one of its
// two neighbours. Where all three give the same byte, the float's byte is the double's; where
// they do not, the entry says so and the caller computes that value in double precision.
#include <cstdint>
#include <vector>

#include "image/GammaTable.h"

namespace pixtrel {

class TGammaByteLookup {
public:
  static constexpr int32_t kLast = TGammaTable::kFromLinearLast;
  static constexpr uint16_t kNearEdge = 0x100;

  explicit TGammaByteLookup(const TGammaTable& gamma);

  // Entry I (0..kLast + 1): the low byte is FromScaledLinear(I); kNearEdge is set when index I - 1
  // or I + 1 gives another byte (below 0 gives 0, past kLast gives 255, as FromScaledLinear
  // does). The entry past kLast lets a caller read two neighbouring entries at any index.
  const uint16_t* Entries() const { return entries_.data(); }

private:
  std::vector<uint16_t> entries_;
};

}  // namespace pixtrel
