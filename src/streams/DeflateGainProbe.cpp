/*
 * Estimates whether deflate would shrink a buffer by at least a sixteenth, in one pass. At each
 * position it looks up the newest earlier position with the same four-byte hash. A verified
 * four-byte match counts as one match and is skipped whole; otherwise the byte counts as a
 * literal. Literals are priced by their order-zero entropy and each match at a flat kMatchBits,
 * and the sum is compared with eight bits a byte.
 */
#include "streams/DeflateGainProbe.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "streams/DeflateCodes.h"
#include "streams/DeflateMatchFinder.h"

namespace pixtrel {

namespace {

constexpr int kProbeHashBits = 12;
// What a match costs about: a length code with its extra bits and a distance code with its own.
constexpr double kMatchBits = 24;
constexpr int kProbeKeyBytes = 4;

// Multiplies by a constant and keeps the top 12 bits, so the result indexes the 4096 entries of
// newest.
uint32_t ProbeHash(const uint8_t* bytes) { return (LoadFourBytes(bytes) * 0x9E3779B1u) >> (32 - kProbeHashBits); }

// Bits of the literals by the entropy of their counts.
double LiteralBits(const uint32_t (&counts)[256], size_t literals) {
  double bits = 0;
  for (const uint32_t n : counts)
    if (n != 0) bits += n * std::log2(static_cast<double>(literals) / n);
  return bits;
}

}  // namespace

bool DeflateLikelyPays(const uint8_t* bytes, size_t count) {
  constexpr uint32_t kNone = 0xFFFFFFFFu;
  std::vector<uint32_t> newest(size_t{1} << kProbeHashBits, kNone);
  uint32_t literalCounts[256] = {};
  size_t literals = 0;
  size_t matches = 0;
  size_t i = 0;
  while (i + kProbeKeyBytes <= count) {
    uint32_t& slot = newest[ProbeHash(bytes + i)];
    const uint32_t candidate = slot;
    slot = static_cast<uint32_t>(i);
    // A hash collision or a position beyond the deflate window falls through to a literal; the
    // four bytes are compared because another key can share the hash.
    if (candidate != kNone && i - candidate <= kMaxDistance &&
        LoadFourBytes(bytes + candidate) == LoadFourBytes(bytes + i)) {
      const int limit = static_cast<int>(std::min<size_t>(count - i, kMaxMatch));
      // The match runs to the end of the data but no further than kMaxMatch; the comparison starts
      // at 4 because those bytes are already known to be equal.
      i += static_cast<size_t>(CommonMatchLength(bytes + candidate, bytes + i, kProbeKeyBytes, limit));
      ++matches;
    } else {
      ++literalCounts[bytes[i++]];
      ++literals;
    }
  }
  // The last bytes, too few to form a four-byte key, count as literals.
  for (; i < count; ++i, ++literals) ++literalCounts[bytes[i]];
  const double estimate = LiteralBits(literalCounts, literals) + kMatchBits * static_cast<double>(matches);
  const double stored = 8.0 * static_cast<double>(count);
  // True when the estimate is under fifteen sixteenths of storing; e.g. 1600 bytes must estimate
  // below 12000 bits. With count 0 both sides are 0 and the result is false.
  return estimate < stored * (15.0 / 16.0);
}

}  // namespace pixtrel
