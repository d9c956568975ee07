/*
 * Keeps, for each two-byte key, a ring of 64 slots with the relative stream positions of its
 * newest pairs, and a per-key counter naming the next slot to overwrite. IndexUpTo enters
 * positions through Insert. Rebase moves the base forward so that slot values stay within 32 bits.
 * Search walks a bucket from the newest slot backwards for the longest match within kMaxDistance.
 */
#include "streams/DeflateMatchFinder.h"

#include <algorithm>
#include <cstring>

#include "streams/DeflateCodes.h"

namespace pixtrel {

TDeflateMatchFinder::TDeflateMatchFinder(int64_t rebaseThreshold)
    : slots_(new int32_t[size_t{65536} * kSlots]),
      counters_(new uint8_t[65536]),
      rebaseThreshold_(rebaseThreshold < 2 * kDeflateWindowSize ? 2 * kDeflateWindowSize : rebaseThreshold) {
  // Every slot starts as kEmptySlot and every counter as 0x80; only a counter's low six bits pick
  // a slot, so 0x80 starts on slot 0.
  std::memset(slots_.get(), 0x80, sizeof(int32_t) * 65536 * kSlots);
  std::memset(counters_.get(), 0x80, 65536);
}

void TDeflateMatchFinder::Rebase(int64_t streamPos) {
  // After the shift the current position lies kDeflateWindowSize above the new base; slots older
  // than that become empty, and all others keep their distances.
  const int64_t shift = streamPos - base_ - kDeflateWindowSize;
  int32_t* slot = slots_.get();
  for (size_t i = 0; i < size_t{65536} * kSlots; ++i)
    slot[i] = slot[i] < shift ? kEmptySlot : static_cast<int32_t>(slot[i] - shift);
  base_ += shift;
}

void TDeflateMatchFinder::IndexUpTo(const uint8_t* window, uint16_t p, int64_t streamPos) {
  // A slot holding Q is reached from StreamPos when StreamPos - Q + 1 <= kMaxDistance.
  for (int64_t position = std::max(indexedEnd_, streamPos - kMaxDistance); position < streamPos; ++position)
    Insert(window, static_cast<uint16_t>(p - (streamPos - position)), position);
  indexedEnd_ = std::max(indexedEnd_, streamPos);
}

TDeflateMatch TDeflateMatchFinder::Search(const uint8_t* window, uint16_t p, int64_t streamPos, int maxLength,
                                          int candidates) const {
  // Length 2 with distance 0 stands for no match, so a candidate must exceed two bytes to be
  // taken.
  TDeflateMatch best{2, 0};
  const uint32_t key = window[p] | (uint32_t{window[static_cast<uint16_t>(p + 1)]} << 8);
  const int32_t* bucket = slots_.get() + key * kSlots;
  const uint8_t counter = counters_[key];
  const int64_t position = streamPos - base_;
  const uint8_t* current = window + p;
  for (int k = 0; k < candidates; ++k) {
    // Slot counter - 1 holds the newest entry, counter - 2 the one before, and so on. A slot value
    // Q marks the pair starting at Q - 1, hence the + 1.
    const int64_t distance = position - bucket[(counter + kSlots - 1 - k) & (kSlots - 1)] + 1;
    // An empty slot gives a distance far beyond kMaxDistance, and older slots lie further back, so
    // the walk ends at the first one out of reach.
    if (distance < 1 || distance > kMaxDistance) break;
    const uint8_t* candidate = window + static_cast<uint16_t>(p - distance);
    // A candidate that differs anywhere up to the current best length cannot beat it; the
    // last four of those bytes are tested at once (the first two match by the bucket's key).
    if (best.Length >= 3) {
      uint32_t a;
      uint32_t b;
      std::memcpy(&a, candidate + best.Length - 3, 4);
      std::memcpy(&b, current + best.Length - 3, 4);
      if (a != b) continue;
    } else if (candidate[best.Length] != current[best.Length]) {
      continue;
    }
    const int length = CommonMatchLength(candidate, current, 2, maxLength);
    if (length > best.Length) {
      best.Length = length;
      best.Distance = static_cast<int>(distance);
      // Nothing can beat a match of MaxLength, so the walk stops.
      if (length >= maxLength) break;
    }
  }
  return best;
}

}  // namespace pixtrel
