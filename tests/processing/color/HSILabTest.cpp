#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "processing/color/HSI.h"
#include "processing/color/Lab.h"
#include "support/Files.h"

namespace pixtrel {
namespace {

// The colours of tests/data/colour/make_references.py: a 64-bit LCG, bits 40..63 as 0xRRGGBB.
std::vector<TColorTriple> ReferenceColors(int32_t count) {
  std::vector<TColorTriple> colors;
  uint64_t state = 12345;
  for (int32_t i = 0; i < count; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const uint32_t value = static_cast<uint32_t>(state >> 40);
    colors.push_back(
        {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)});
  }
  return colors;
}

std::vector<uint8_t> ReadReference(const std::string& name) {
  return testing::ReadFileBytes(std::string(PIXTREL_TEST_DATA) + "/colour/" + name);
}

// Counts the triples that differ from the reference's six bytes at Offset per colour; the first
// few go to the log.
template <typename Convert>
int32_t CountMismatches(const std::vector<TColorTriple>& inputs, const std::vector<uint8_t>& reference, int32_t offset,
                        Convert convert) {
  int32_t mismatches = 0;
  for (size_t i = 0; i < inputs.size(); ++i) {
    const TColorTriple actual = convert(inputs[i][0], inputs[i][1], inputs[i][2]);
    const uint8_t* expected = &reference[i * 6 + offset];
    if (actual[0] != expected[0] || actual[1] != expected[1] || actual[2] != expected[2]) {
      if (++mismatches <= 5)
        ADD_FAILURE() << "input (" << int{inputs[i][0]} << "," << int{inputs[i][1]} << "," << int{inputs[i][2]}
                      << "): (" << int{actual[0]} << "," << int{actual[1]} << "," << int{actual[2]} << ") vs ("
                      << int{expected[0]} << "," << int{expected[1]} << "," << int{expected[2]} << ")";
    }
  }
  return mismatches;
}

// Both directions of both models against an independent float64 numpy transcription.
TEST(HSILab, EqualNumpyReference) {
  const std::vector<uint8_t> forward = ReadReference("forward.bin");
  const std::vector<uint8_t> inverse = ReadReference("inverse.bin");
  ASSERT_EQ(forward.size(), 100000u * 6);
  ASSERT_EQ(inverse.size(), 20000u * 6);
  const std::vector<TColorTriple> colors = ReferenceColors(100000);
  const std::vector<TColorTriple> triples(colors.begin(), colors.begin() + 20000);
  EXPECT_EQ(CountMismatches(colors, forward, 0, RGBToHSI), 0);
  EXPECT_EQ(CountMismatches(colors, forward, 3, RGBToLab), 0);
  EXPECT_EQ(CountMismatches(triples, inverse, 0, HSIToRGB), 0);
  EXPECT_EQ(CountMismatches(triples, inverse, 3, LabToRGB), 0);
}

TEST(HSILab, SpecialColors) {
  const struct {
    TColorTriple rgb, hsi;
  } hsiCases[] = {
      {{0, 0, 0}, {0, 0, 0}},        {{255, 255, 255}, {0, 0, 255}},
      {{77, 77, 77}, {0, 0, 77}},  // grey: no hue, no saturation
      {{1, 0, 0}, {0, 0, 0}},      // intensity rounds to 0: all zero
      {{255, 0, 0}, {0, 255, 85}},   {{0, 255, 0}, {85, 255, 85}},
      {{0, 0, 255}, {170, 255, 85}},
  };
  for (const auto& c : hsiCases) {
    SCOPED_TRACE(::testing::Message() << int{c.rgb[0]} << "," << int{c.rgb[1]} << "," << int{c.rgb[2]});
    EXPECT_EQ(RGBToHSI(c.rgb[0], c.rgb[1], c.rgb[2]), c.hsi);
    if (c.hsi[2] != 0) {
      EXPECT_EQ(HSIToRGB(c.hsi[0], c.hsi[1], c.hsi[2]), c.rgb);
    }
  }
  // a and b of black and white are 127.5, rounded to even.
  EXPECT_EQ(RGBToLab(0, 0, 0), (TColorTriple{0, 128, 128}));
  EXPECT_EQ(RGBToLab(255, 255, 255), (TColorTriple{255, 128, 128}));
}

// With two channels equal the arccos argument is exactly 1 or -1, the edge of its domain: the
// hue is that of the pure colour or of its complement.
TEST(HSILab, HueOfTwoEqualChannels) {
  for (int32_t high = 1; high < 256; ++high)
    for (int32_t low = 0; low < high; ++low) {
      const auto h = static_cast<uint8_t>(high), l = static_cast<uint8_t>(low);
      const TColorTriple reddish = RGBToHSI(h, l, l);  // theta 0
      const TColorTriple cyanish = RGBToHSI(l, h, h);  // theta pi: 127.5, to even
      if (reddish[1] != 0) {
        ASSERT_EQ(reddish[0], 0) << high << "," << low;
      }
      if (cyanish[1] != 0) {
        ASSERT_EQ(cyanish[0], 128) << high << "," << low;
      }
    }
}

}  // namespace
}  // namespace pixtrel
