// Encoding: every pixel format reaches the encoder in the right form, and the target-size
// search finds what a brute-force sweep finds.
#include <gtest/gtest.h>

#include <map>

#include "formats/jpeg/JPEGCompressor.h"
#include "formats/jpeg/JPEGDecompressor.h"
#include "formats/jpeg/JPEGTargetSize.h"

namespace pixtrel {
namespace {

// A deterministic image with texture in every channel, 3 bytes per pixel.
std::vector<uint8_t> TexturedBgr(int width, int height) {
  std::vector<uint8_t> pixels(size_t(width) * height * 3);
  uint32_t state = 12345;
  for (size_t i = 0; i < pixels.size(); ++i) {
    state = state * 1103515245u + 12345u;
    const int x = int(i / 3) % width, y = int(i / 3) / width;
    pixels[i] = uint8_t((x * 4 + y * 2 + int(i % 3) * 60 + int(state >> 28)) & 0xFF);
  }
  return pixels;
}

TJPEGInput Input(const std::vector<uint8_t>& pixels, int width, int height, int pixelSize, TJPEGInputLayout layout,
                 const uint8_t* palette = nullptr) {
  return TJPEGInput{pixels.data(), ptrdiff_t(width) * pixelSize, width, height, layout, palette};
}

TEST(JPEGEncode, EveryLayoutEncodesAsItsPlainEquivalent) {
  const int w = 19, h = 13;
  const std::vector<uint8_t> bgr = TexturedBgr(w, h);

  // Bgrx32 drops its fourth byte: same file as the Bgr24 pixels.
  std::vector<uint8_t> bgrx;
  for (size_t i = 0; i < bgr.size(); i += 3) bgrx.insert(bgrx.end(), {bgr[i], bgr[i + 1], bgr[i + 2], 0xA5});
  EXPECT_EQ(EncodeJPEG(Input(bgrx, w, h, 4, TJPEGInputLayout::Bgrx32), 90, false),
            EncodeJPEG(Input(bgr, w, h, 3, TJPEGInputLayout::Bgr24), 90, false));

  // Gray16 is saved by its high byte: the low bytes change nothing.
  std::vector<uint8_t> gray8(size_t(w) * h), gray16(size_t(w) * h * 2);
  for (size_t i = 0; i < gray8.size(); ++i) {
    gray8[i] = bgr[3 * i];
    gray16[2 * i] = bgr[3 * i + 1];  // low byte: noise
    gray16[2 * i + 1] = gray8[i];
  }
  EXPECT_EQ(EncodeJPEG(Input(gray16, w, h, 2, TJPEGInputLayout::Gray16), 90, true),
            EncodeJPEG(Input(gray8, w, h, 1, TJPEGInputLayout::Gray8), 90, true));

  // Indexed8 goes through its palette.
  std::vector<uint8_t> palette(768), indices(size_t(w) * h), expanded(size_t(w) * h * 3);
  for (int i = 0; i < 256; ++i)
    palette[3 * i] = uint8_t(i), palette[3 * i + 1] = uint8_t(255 - i), palette[3 * i + 2] = uint8_t(i * 7);
  for (size_t i = 0; i < indices.size(); ++i) {
    indices[i] = bgr[3 * i + 2];
    std::copy_n(&palette[3 * indices[i]], 3, &expanded[3 * i]);
  }
  EXPECT_EQ(EncodeJPEG(Input(indices, w, h, 1, TJPEGInputLayout::Indexed8, palette.data()), 90, false),
            EncodeJPEG(Input(expanded, w, h, 3, TJPEGInputLayout::Bgr24), 90, false));
}

TEST(JPEGEncode, GrayscaleOutputAndRoundTrip) {
  const int w = 32, h = 24;
  std::vector<uint8_t> bgr;  // smooth, with blue and red running opposite ways
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) bgr.insert(bgr.end(), {uint8_t(x * 8), uint8_t(y * 10), uint8_t(255 - x * 8)});
  for (bool gray : {false, true}) {
    const std::vector<uint8_t> file = EncodeJPEG(Input(bgr, w, h, 3, TJPEGInputLayout::Bgr24), 95, gray);
    TJPEGDecompressor jpeg(file.data(), file.size());
    EXPECT_EQ(jpeg.IsGrayscale(), gray);
    EXPECT_EQ(jpeg.FullWidth(), w);
    EXPECT_EQ(jpeg.FullHeight(), h);
    if (gray) continue;
    std::vector<uint8_t> decoded(bgr.size());
    jpeg.Decode(decoded.data(), w * 3);
    double error = 0, swappedError = 0;
    for (size_t i = 0; i < bgr.size(); ++i) {
      error += std::abs(int(decoded[i]) - int(bgr[i]));
      swappedError += std::abs(int(decoded[i - i % 3 + 2 - i % 3]) - int(bgr[i]));
    }
    EXPECT_LT(error / double(bgr.size()), 2.0);
    EXPECT_GT(swappedError / double(bgr.size()), 50.0);  // blue stays blue
  }
}

// Brute force: the largest quality whose size fits, or 1 when none does.
int LargestFittingQuality(const std::map<int, size_t>& sizes, int64_t target) {
  int best = 1;
  for (const auto& [quality, size] : sizes)
    if (int64_t(size) <= target) best = quality;
  return best;
}

TEST(JPEGTargetSize, BisectionMatchesBruteForceWhenSizeGrowsWithQuality) {
  // A size model that grows with the quality, unevenly.
  std::map<int, size_t> sizes;
  for (int q = 1; q <= 100; ++q) sizes[q] = 1000 + size_t(q) * 37 + size_t(q) * q * 3 + (q > 90 ? 4000 : 0);
  for (int64_t target = 900; target <= 50000; target += 97) {
    int encodings = 0;
    const std::vector<uint8_t> result = EncodeJPEGForTargetSize(
        [&](int q) {
          ++encodings;
          return std::vector<uint8_t>(sizes[q], uint8_t(q));
        },
        100, target);
    ASSERT_FALSE(result.empty());
    EXPECT_EQ(result[0], LargestFittingQuality(sizes, target)) << "target " << target;
    EXPECT_LE(encodings, 8) << "target " << target;
  }
}

TEST(JPEGTargetSize, RealEncoderFitsAndMatchesSweep) {
  const int w = 96, h = 64;
  const std::vector<uint8_t> bgr = TexturedBgr(w, h);
  const TJPEGInput input = Input(bgr, w, h, 3, TJPEGInputLayout::Bgr24);
  std::map<int, size_t> sizes;
  for (int q = 1; q <= 100; ++q) sizes[q] = EncodeJPEG(input, q, false).size();
  for (int q = 2; q <= 100; ++q) ASSERT_GT(sizes[q], sizes[q - 1]) << "fixture: size must grow at q=" << q;
  for (int64_t target : {int64_t(sizes[1]), int64_t(sizes[37]) + 5, int64_t(sizes[90]) - 1, int64_t(sizes[99]) + 1}) {
    const std::vector<uint8_t> result =
        EncodeJPEGForTargetSize([&](int q) { return EncodeJPEG(input, q, false); }, 100, target);
    EXPECT_LE(int64_t(result.size()), target);
    EXPECT_EQ(result, EncodeJPEG(input, LargestFittingQuality(sizes, target), false));
  }
}

TEST(JPEGTargetSize, EdgeCases) {
  const int w = 40, h = 30;
  const std::vector<uint8_t> bgr = TexturedBgr(w, h);
  const TJPEGInput input = Input(bgr, w, h, 3, TJPEGInputLayout::Bgr24);
  std::vector<int> qualities;
  const auto encode = [&](int q) {
    qualities.push_back(q);
    return EncodeJPEG(input, q, false);
  };
  // A target above the quality-100 file: quality 100, one encoding.
  const std::vector<uint8_t> best = EncodeJPEG(input, 100, false);
  EXPECT_EQ(EncodeJPEGForTargetSize(encode, 100, int64_t(best.size()) + 1000), best);
  EXPECT_EQ(qualities, std::vector<int>{100});
  // A target below the quality-1 file: the quality-1 file is written anyway.
  qualities.clear();
  EXPECT_EQ(EncodeJPEGForTargetSize(encode, 100, 10), EncodeJPEG(input, 1, false));
  EXPECT_EQ(qualities.back(), 1);
  // Without a starting quality the codec's default is the upper end of the search.
  qualities.clear();
  EncodeJPEGForTargetSize(encode, 0, int64_t(best.size()) * 10);
  EXPECT_EQ(qualities, std::vector<int>{kJPEGDefaultQuality});
}

}  // namespace
}  // namespace pixtrel
