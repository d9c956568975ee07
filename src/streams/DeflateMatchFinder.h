#pragma once
// The compressor's match table: for every pair of byte values, the stream positions of its 64
// newest occurrences, searched newest first for the longest match within 32 KiB.
#include <cstdint>
#include <cstring>
#include <memory>

namespace pixtrel {

// The compressor's 64 KiB ring window, followed by a mirror of its first bytes so that a match
// starting near the end of the ring can be compared without wrapping.
constexpr int kDeflateWindowSize = 65536;
constexpr int kDeflateWindowMirror = 272;

struct TDeflateMatch {
  int Length;  // 2 means "nothing better than a pair": not worth a match
  int Distance;
};

// The four bytes at Bytes as one little-endian number (unaligned).
inline uint32_t LoadFourBytes(const uint8_t* bytes) {
  uint32_t value;
  std::memcpy(&value, bytes, 4);
  return value;
}

// Length of the common run of A and B from offset Start on, at most MaxLength.
inline int CommonMatchLength(const uint8_t* a, const uint8_t* b, int start, int maxLength) {
  int length = start;
  while (length + 8 <= maxLength) {
    uint64_t x;
    uint64_t y;
    std::memcpy(&x, a + length, 8);
    std::memcpy(&y, b + length, 8);
    if (x != y) return length + __builtin_ctzll(x ^ y) / 8;
    length += 8;
  }
  while (length < maxLength && a[length] == b[length]) ++length;
  return length;
}

class TDeflateMatchFinder {
public:
  static constexpr int64_t kDefaultRebaseThreshold = int64_t{1} << 30;

  // Slots hold positions relative to a base that moves forward whenever a position gets
  // RebaseThreshold past it, so that streams beyond 2 GiB never overflow them. Tests pass a
  // small threshold; the matches found do not depend on it.
  explicit TDeflateMatchFinder(int64_t rebaseThreshold = kDefaultRebaseThreshold);

  // Enters every position before StreamPos (at window position P) from the second byte of the
  // stream on that is not entered yet and can still be reached. Positions more than 32 KiB back
  // are left out: what a search finds is the same as if every position had been entered.
  void IndexUpTo(const uint8_t* window, uint16_t p, int64_t streamPos);

  // Enters the pair that ends at window position P (stream position StreamPos): the pair key
  // is window[P - 1], window[P]; the slot stands for the pair starting at StreamPos - 1.
  void Insert(const uint8_t* window, uint16_t p, int64_t streamPos) {
    if (streamPos - base_ >= rebaseThreshold_) Rebase(streamPos);
    const uint32_t key = window[static_cast<uint16_t>(p - 1)] | (uint32_t{window[p]} << 8);
    uint8_t& counter = counters_[key];
    slots_[key * kSlots + (counter & (kSlots - 1))] = static_cast<int32_t>(streamPos - base_);
    ++counter;
  }

  // Starts loading the bucket that a search at window position P will read,
  // so that the search after the current one does not wait for memory.
  void Prefetch(const uint8_t* window, uint16_t p) const {
    const uint32_t key = window[p] | (uint32_t{window[static_cast<uint16_t>(p + 1)]} << 8);
    const int32_t* bucket = slots_.get() + key * kSlots;
    for (int line = 0; line < kSlots; line += 16) __builtin_prefetch(bucket + line);  // all 4 lines
  }

  static constexpr int kSlots = 64;

  // The longest match for the bytes at window position P (stream position StreamPos) with at
  // most MaxLength bytes among the Candidates newest occurrences of its first two bytes; equal
  // lengths keep the nearer candidate.
  TDeflateMatch Search(const uint8_t* window, uint16_t p, int64_t streamPos, int maxLength,
                       int candidates = kSlots) const;

private:
  // Every byte of an empty table is 0x80: the slot value 0x80808080 lies far out of reach.
  static constexpr int32_t kEmptySlot = static_cast<int32_t>(0x80808080u);

  void Rebase(int64_t streamPos);

  std::unique_ptr<int32_t[]> slots_;
  std::unique_ptr<uint8_t[]> counters_;
  int64_t base_ = 0;
  int64_t rebaseThreshold_;
  int64_t indexedEnd_ = 1;
};

}  // namespace pixtrel
