// The lazy effort's candidate index against a brute-force search, and what its reach buys.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "streams/DeflateHashChains.h"
#include "streams/DeflateTestHelpers.h"
#include "streams/ZlibOracle.h"

namespace pixtrel::test {
namespace {

// The longest match of at most MaxLength at Position within 32 KiB, nearest on ties.
TDeflateMatch BruteForceMatch(const Bytes& data, size_t position, int maxLength) {
  TDeflateMatch best{0, 0};
  const size_t reach = std::min<size_t>(position, kMaxDistance);
  for (size_t distance = 1; distance <= reach; ++distance) {
    int length = 0;
    while (length < maxLength && data[position - distance + length] == data[position + length]) ++length;
    if (length > best.Length) best = {length, static_cast<int>(distance)};
  }
  return best;
}

TEST(DeflateHashChainsTest, FindsTheLongestMatchOfFourBytesElseTheNearestOfThree) {
  const Bytes data = MixedSample(120000, 17);
  std::vector<uint8_t> window(kDeflateWindowSize + kDeflateWindowMirror);
  TDeflateHashChains chains;
  int checked = 0;
  int differing = 0;
  for (size_t i = 0; i + 300 < data.size(); ++i) {
    for (size_t k = (i == 0 ? 0 : i + 299); k < i + 300; ++k) {
      window[k & 0xFFFF] = data[k];
      if ((k & 0xFFFF) < kDeflateWindowMirror) window[kDeflateWindowSize + (k & 0xFFFF)] = data[k];
    }
    if (i % 97 != 0) continue;  // every position is indexed, every 97th searched
    const auto p = static_cast<uint16_t>(i);
    chains.IndexUpTo(window.data(), p, static_cast<int64_t>(i));
    const TDeflateMatch found = chains.Search(window.data(), p, static_cast<int64_t>(i), kMaxMatch, 1 << 20, 0);
    TDeflateMatch expected = BruteForceMatch(data, i, kMaxMatch);
    if (expected.Length < 3) expected = {0, 0};
    if (expected.Length == 3) {  // the nearest three-byte match
      for (size_t d = 1;; ++d)
        if (std::equal(data.begin() + i - d, data.begin() + i - d + 3, data.begin() + i)) {
          expected.Distance = static_cast<int>(d);
          break;
        }
    }
    ++checked;
    if (found.Length == 0) {
      // Only a hash shared with a later key can hide a match.
      differing += expected.Length != 0;
      continue;
    }
    ASSERT_LE(found.Distance, static_cast<int>(std::min<size_t>(i, kMaxDistance))) << i;
    ASSERT_TRUE(std::equal(data.begin() + i - found.Distance, data.begin() + i - found.Distance + found.Length,
                           data.begin() + i))
        << i;
    if (found.Length != expected.Length || found.Distance != expected.Distance) ++differing;
  }
  EXPECT_GT(checked, 1000);
  EXPECT_LE(differing * 100, checked) << differing << " of " << checked;
}

TEST(DeflateHashChainsTest, LazyEffortReachesPastAPairThatFillsItsTableSlots) {
  // A marked stretch starting with "xy" recurs 20 KB later; in between, "xy" and a random byte
  // repeat, so the greedy table's 64 newest "xy" positions all lie in the last 200 bytes. A
  // chain of four-byte keys still reaches the first copy.
  std::mt19937 random(9);
  Bytes marked(400);
  for (auto& b : marked) b = static_cast<uint8_t>(random());
  marked[0] = 'x';
  marked[1] = 'y';
  Bytes data = marked;
  while (data.size() < 20000) data.insert(data.end(), {'x', 'y', static_cast<uint8_t>(random())});
  data.insert(data.end(), marked.begin(), marked.end());
  const Bytes greedy = DeflateOurs(data);
  const Bytes lazy = DeflateOurs(data, 0, 0, WithEffort(TDeflateStream::kEffortLazy));
  EXPECT_LT(lazy.size() + 300, greedy.size());
  EXPECT_EQ(ZlibInflateRaw(lazy), data);
  EXPECT_EQ(ZlibInflateRaw(greedy), data);
}

}  // namespace
}  // namespace pixtrel::test
