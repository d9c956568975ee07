/*
 * Builds each entry by asking the gamma table for the byte at the index and at both neighbours.
 */
#include "image/GammaByteLookup.h"

namespace pixtrel {

// kLast + 2 entries, for indices 0 through kLast + 1.
TGammaByteLookup::TGammaByteLookup(const TGammaTable& gamma) : entries_(static_cast<size_t>(kLast) + 2) {
  const auto byteAt = [&](int32_t index) { return gamma.FromScaledLinear(index); };
  for (int32_t i = 0; i <= kLast + 1; ++i) {
    const uint8_t byte = byteAt(i);
    const bool nearEdge = byteAt(i - 1) != byte || byteAt(i + 1) != byte;
    entries_[static_cast<size_t>(i)] = static_cast<uint16_t>(byte | (nearEdge ? kNearEdge : 0));
  }
}

}  // namespace pixtrel
