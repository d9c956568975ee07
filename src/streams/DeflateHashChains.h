#pragma once
// The lazy effort's candidate index: every position of the last 32 KiB, chained by a hash of
// its first four bytes, newest first, and beside the chains the newest position of each
// three-byte key. Unlike the greedy effort's table (the 64 newest positions of each byte pair)
// a chain reaches back over the whole history: in flat image areas, whose positions all share
// a few short keys, the newest positions of a pair or a triple lie within a few hundred bytes,
// while a four-byte chain still leads to the row above. The search is bounded by the
// candidates it looks at; a three-byte match, for which the nearest is always the best, costs
// one look-up.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "streams/DeflateCodes.h"
#include "streams/DeflateMatchFinder.h"

namespace pixtrel {

class TDeflateHashChains {
public:
  TDeflateHashChains();

  // Enters every position before StreamPos (at window position P) that is not entered yet and
  // can still be reached (32 KiB). The four bytes from each position on must be in the window:
  // the caller has at least 3 bytes pending at StreamPos.
  void IndexUpTo(const uint8_t* window, uint16_t p, int64_t streamPos) {
    for (int64_t position = std::max(indexedEnd_, streamPos - kMaxDistance); position < streamPos; ++position) {
      const auto at = static_cast<uint16_t>(p - (streamPos - position));
      const uint32_t bytes = LoadFourBytes(window + at);
      uint64_t& head = heads_[Hash(bytes)];
      older_[at] = static_cast<uint32_t>(head);
      head = Entry(position, bytes);
      triples_[TripleHash(bytes)] = Entry(position, bytes & kTripleMask);
    }
    indexedEnd_ = std::max(indexedEnd_, streamPos);
  }

  // Starts loading the chain head that a search at window position P will read.
  void Prefetch(const uint8_t* window, uint16_t p) const {
    __builtin_prefetch(&heads_[Hash(LoadFourBytes(window + p))]);
  }

  // The longest match of more than AtLeast bytes (3 to MaxLength) for the bytes at window
  // position P (stream position StreamPos) among the Candidates nearest positions of the same
  // four-byte key, else the nearest three-byte match; equal lengths keep the nearer one.
  // Length 0 when there is none. Positions before StreamPos must be indexed, and four bytes
  // from P on must be in the window.
  TDeflateMatch Search(const uint8_t* window, uint16_t p, int64_t streamPos, int maxLength, int candidates,
                       int atLeast) const;

private:
  static constexpr int kHashBits = 16;
  static constexpr int kTripleHashBits = 15;
  static constexpr uint32_t kTripleMask = 0xFFFFFFu;  // the first three bytes of a little-endian load

  static uint32_t Hash(uint32_t bytes) { return (bytes * 0x9E3779B1u) >> (32 - kHashBits); }
  static uint32_t TripleHash(uint32_t bytes) { return ((bytes & kTripleMask) * 0x9E3779B1u) >> (32 - kTripleHashBits); }

  // A table entry: the position (modulo 2^32) and, above it, the key bytes found there, so
  // that a search turns away another key's position without reading the window.
  static uint64_t Entry(int64_t position, uint32_t key) {
    return static_cast<uint32_t>(position) | (uint64_t{key} << 32);
  }

  // Distance from StreamPos back to Candidate, or 0 when that is not a usable distance.
  static uint32_t Reach(int64_t streamPos, uint32_t candidate);

  // Newest entry of each hash, for each window position the next older position of its hash,
  // and the newest entry of each three-byte hash. A chain belongs to the key of its newest
  // entry: when another key with the same hash came last, the older ones are not searched.
  // Positions left from long ago can only name a wrong candidate, which the byte comparison
  // and the distance checks turn away.
  std::unique_ptr<uint64_t[]> heads_;
  std::unique_ptr<uint32_t[]> older_;
  std::unique_ptr<uint64_t[]> triples_;
  int64_t indexedEnd_ = 0;
};

}  // namespace pixtrel
