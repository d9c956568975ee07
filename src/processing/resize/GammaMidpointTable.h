#pragma once
// The gamma-correct mean of two 8-bit values, for every pair, and of four through the tables.
#include <cstdint>
#include <vector>

#include "image/GammaTable.h"

namespace pixtrel {

class TGammaMidpointTable {
public:
  // Entry [a][b] = round(255 x ((ToLinear[a] + ToLinear[b]) / 510)^(1/g)).
  explicit TGammaMidpointTable(const TGammaTable& gamma, double gammaValue);

  uint8_t Mean(uint8_t a, uint8_t b) const { return entries_[a * 256u + b]; }

private:
  std::vector<uint8_t> entries_;
};

// FromLinear of round((ToLinear[a] + ToLinear[b] + ToLinear[c] + ToLinear[d]) x 64).
inline uint8_t GammaMeanOfFour(const TGammaTable& gamma, uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  const double sum = static_cast<double>(gamma.ToLinear(a)) + gamma.ToLinear(b) + gamma.ToLinear(c) + gamma.ToLinear(d);
  return gamma.FromLinear(sum / 4);  // FromLinear indexes round(value x 256)
}

}  // namespace pixtrel
