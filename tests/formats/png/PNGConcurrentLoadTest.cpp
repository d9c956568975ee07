// Loads on two threads at once must each get their own findings (gamma, alpha, transparency):
// nothing a load finds may live in shared state. Built into the ThreadSanitizer run as well.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "formats/png/PNGLoader.h"
#include "image/LinearBitmap.h"
#include "streams/MemStream.h"
#include "support/Files.h"

namespace pixtrel {
namespace {

struct TLoadOutcome {
  double gamma = 0;
  bool hasAlpha = false;
  std::vector<uint8_t> alphaRow;
  int32_t transparentColor = -1;
  uint32_t bitsPerPixel = 0;
  std::vector<uint8_t> firstRow;

  bool operator==(const TLoadOutcome&) const = default;
};

TLoadOutcome LoadOnce(const std::vector<uint8_t>& file) {
  TMemStream stream;
  stream.Write(file.data(), static_cast<int32_t>(file.size()));
  stream.Seek(0);
  TLinearBitmap bitmap;
  TPNGLoadFindings found = LoadPNG(stream, true, bitmap);
  TLoadOutcome outcome;
  outcome.gamma = found.Gamma;
  outcome.hasAlpha = found.AlphaBitmap != nullptr;
  if (found.AlphaBitmap) outcome.alphaRow.assign(found.AlphaBitmap->Row(0), found.AlphaBitmap->Row(0) + bitmap.Width());
  outcome.transparentColor = found.TransparentColor;
  outcome.bitsPerPixel = found.BitsPerPixel;
  outcome.firstRow.assign(bitmap.Row(0), bitmap.Row(0) + bitmap.Width() * bitmap.PixelSize());
  return outcome;
}

TEST(PNGConcurrentLoads, TwoThreadsEachGetTheirOwnGammaAndAlpha) {
  const std::string data = std::string(PIXTREL_TEST_DATA) + "/png/";
  const std::vector<uint8_t> withGamma = testing::ReadFileBytes(data + "pypng_ct2_d8_trns_gamma.png");
  const std::vector<uint8_t> withAlpha = testing::ReadFileBytes(data + "pypng_ct6_d8.png");
  ASSERT_FALSE(withGamma.empty());
  ASSERT_FALSE(withAlpha.empty());

  const TLoadOutcome gammaAlone = LoadOnce(withGamma);
  const TLoadOutcome alphaAlone = LoadOnce(withAlpha);
  ASSERT_NEAR(gammaAlone.gamma, 0.45455, 1e-9);
  ASSERT_FALSE(gammaAlone.hasAlpha);
  ASSERT_NE(gammaAlone.transparentColor, -1);
  ASSERT_EQ(alphaAlone.gamma, 0);
  ASSERT_TRUE(alphaAlone.hasAlpha);
  ASSERT_EQ(alphaAlone.transparentColor, -1);

  constexpr int kRounds = 40;
  int gammaMismatches = 0;
  int alphaMismatches = 0;
  std::thread gammaThread([&] {
    for (int i = 0; i < kRounds; ++i) gammaMismatches += !(LoadOnce(withGamma) == gammaAlone);
  });
  std::thread alphaThread([&] {
    for (int i = 0; i < kRounds; ++i) alphaMismatches += !(LoadOnce(withAlpha) == alphaAlone);
  });
  gammaThread.join();
  alphaThread.join();
  EXPECT_EQ(gammaMismatches, 0);
  EXPECT_EQ(alphaMismatches, 0);
}

}  // namespace
}  // namespace pixtrel
