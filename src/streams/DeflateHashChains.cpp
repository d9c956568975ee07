#include "streams/DeflateHashChains.h"

namespace pixtrel {

TDeflateHashChains::TDeflateHashChains()
    : heads_(new uint64_t[size_t{1} << kHashBits]()),
      older_(new uint32_t[kDeflateWindowSize]()),
      triples_(new uint64_t[size_t{1} << kTripleHashBits]()) {}

uint32_t TDeflateHashChains::Reach(int64_t streamPos, uint32_t candidate) {
  const uint32_t distance = static_cast<uint32_t>(streamPos) - candidate;
  return distance != 0 && distance <= std::min<int64_t>(streamPos, kMaxDistance) ? distance : 0;
}

TDeflateMatch TDeflateHashChains::Search(const uint8_t* window, uint16_t p, int64_t streamPos, int maxLength,
                                         int candidates, int atLeast) const {
  constexpr TDeflateMatch kNone{0, 0};
  const uint8_t* current = window + p;
  const uint32_t key = LoadFourBytes(current);
  TDeflateMatch best{std::max(atLeast, 3), 0};
  const uint64_t head = heads_[Hash(key)];
  if (maxLength > best.Length && static_cast<uint32_t>(head >> 32) == key) {
    auto candidate = static_cast<uint32_t>(head);
    // Distances grow along a chain; one that does not has met an entry from long ago.
    uint32_t lastDistance = 0;
    for (int k = 0; k < candidates; ++k) {
      const uint32_t distance = Reach(streamPos, candidate);
      if (distance <= lastDistance) break;
      lastDistance = distance;
      candidate = older_[static_cast<uint16_t>(candidate)];
      const uint8_t* bytes = window + static_cast<uint16_t>(p - distance);
      // A candidate that differs in the four bytes up to the best length cannot beat it, nor
      // one whose key differs (another key with the same hash).
      if (LoadFourBytes(bytes + best.Length - 3) != LoadFourBytes(current + best.Length - 3) ||
          LoadFourBytes(bytes) != key)
        continue;
      const int length = CommonMatchLength(bytes, current, 4, maxLength);
      if (length > best.Length) {
        best = {length, static_cast<int>(distance)};
        if (length >= maxLength) break;
      }
    }
    if (best.Distance != 0) return best;
  }
  if (atLeast >= 3 || maxLength < 3) return kNone;
  // No four bytes agree anywhere in reach: the nearest three-byte match is the best there is.
  const uint64_t triple = triples_[TripleHash(key)];
  if (static_cast<uint32_t>(triple >> 32) != (key & kTripleMask)) return kNone;
  const uint32_t distance = Reach(streamPos, static_cast<uint32_t>(triple));
  // The window holds what the entry saw unless the entry has outlived 2^32 positions.
  if (distance == 0 || ((LoadFourBytes(window + static_cast<uint16_t>(p - distance)) ^ key) & kTripleMask) != 0)
    return kNone;
  return {3, static_cast<int>(distance)};
}

}  // namespace pixtrel
