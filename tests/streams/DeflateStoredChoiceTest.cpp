// Method 3 (dynamic blocks, stored where deflate would hardly shrink a block) and the estimate
// it decides by.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "streams/DeflateGainProbe.h"
#include "streams/DeflateTestHelpers.h"
#include "streams/ZlibOracle.h"

namespace pixtrel::test {
namespace {

// Doubles of noisy values: the sign and exponent bytes repeat, the mantissas are random. Zlib
// shrinks such data by about 4%.
Bytes NoisyDoubles(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::normal_distribution<double> value(0.0, 1000.0);
  Bytes bytes(count * 8);
  for (size_t i = 0; i < count; ++i) {
    const double v = value(random);
    std::memcpy(bytes.data() + 8 * i, &v, 8);
  }
  return bytes;
}

TEST(DeflateStoredChoiceTest, EstimateTellsWhatShrinks) {
  Bytes repeated = RandomBytes(1024, 2);
  for (int i = 0; i < 3; ++i) repeated.insert(repeated.end(), repeated.begin(), repeated.begin() + 1024);
  const struct {
    const char* name;
    Bytes bytes;
    bool pays;
  } cases[] = {{"random", RandomBytes(8192, 1), false},
               {"noisy doubles", NoisyDoubles(1024, 3), false},
               {"random kilobyte four times", repeated, true},
               {"zeros", Bytes(8192, 0), true},
               {"mixed text and rows", MixedSample(8192, 4), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The estimate agrees with zlib's best about a sixteenth of gain.
    const size_t zlib = ZlibDeflateRaw(c.bytes, 9, Z_DEFAULT_STRATEGY).size();
    ASSERT_EQ(zlib < c.bytes.size() * 15 / 16, c.pays);
    EXPECT_EQ(DeflateLikelyPays(c.bytes.data(), c.bytes.size()), c.pays);
  }
}

TEST(DeflateStoredChoiceTest, IncompressibleBlocksAreStoredAndTheRestIsAsMethodZero) {
  const Bytes doubles = NoisyDoubles(40000, 5);  // 320,000 bytes
  const Bytes stored = DeflateOurs(doubles, TDeflateStream::kMethodDynamicOrStored);
  // Stored blocks of 32,767 bytes (the last one shorter, and final), 5 bytes of header each.
  const size_t blocks = (doubles.size() + 32766) / 32767;
  EXPECT_EQ(stored.size(), doubles.size() + 5 * blocks);
  EXPECT_EQ(stored[0] & 7, 0);  // first block: not final, stored
  EXPECT_EQ(ZlibInflateRaw(stored), doubles);

  // Where every sample shrinks, the output is method 0's to the byte.
  const Bytes mixed = MixedSample(300000, 6);
  EXPECT_EQ(DeflateOurs(mixed, TDeflateStream::kMethodDynamicOrStored), DeflateOurs(mixed));

  // Noise, then text: stored blocks and then dynamic ones, whatever the writes' sizes. The
  // block where the text begins is judged by its start, so up to a block of text is stored.
  Bytes both = doubles;
  both.insert(both.end(), mixed.begin(), mixed.end());
  const Bytes whole = DeflateOurs(both, TDeflateStream::kMethodDynamicOrStored);
  EXPECT_LT(whole.size(), doubles.size() + DeflateOurs(mixed).size() + 5 * blocks + 32767);
  for (size_t piece : {1, 4099, 65536})
    EXPECT_EQ(DeflateOurs(both, TDeflateStream::kMethodDynamicOrStored, piece), whole) << piece;
  EXPECT_EQ(ZlibInflateRaw(whole), both);
  EXPECT_EQ(InflateOurs(whole, both.size(), true, 1000), both);
}

}  // namespace
}  // namespace pixtrel::test
