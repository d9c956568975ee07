/*
 * Fills a 256 x 256 table of gamma-correct means of two bytes, computing each unordered pair once
 * and storing it at both [a][b] and [b][a].
 */
#include "processing/resize/GammaMidpointTable.h"

#include <cmath>

#include "base/Arithmetic.h"

namespace pixtrel {

TGammaMidpointTable::TGammaMidpointTable(const TGammaTable& gamma, double gammaValue) : entries_(256 * 256) {
  for (int32_t a = 0; a < 256; ++a)
    for (int32_t b = a; b < 256; ++b) {
      const double sum =
          static_cast<double>(gamma.ToLinear(static_cast<uint8_t>(a))) + gamma.ToLinear(static_cast<uint8_t>(b));
      const uint8_t mean = ClampByte(255 * std::pow(sum / 510, 1 / gammaValue));
      entries_[static_cast<size_t>(a * 256 + b)] = entries_[static_cast<size_t>(b * 256 + a)] = mean;
    }
}

}  // namespace pixtrel
