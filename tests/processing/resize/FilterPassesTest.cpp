// The filter passes that run many lines in vector lanes give, to the bit, the sums of resampling
// one line at a time: the byte results alone would hide most differences in the last bits.
#include "processing/resize/FilterPasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "image/RowPointers.h"
#include "support/RandomImages.h"

namespace pixtrel {
namespace {

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// Heights that fill no row block, one, and a part of a second; reducing and enlarging widths.
TEST(FilterRows, EqualResamplingEachLine) {
  const int32_t sizes[][3] = {{41, 1, 13}, {41, 9, 13}, {23, 17, 50}, {70, 8, 33}};
  for (const auto& size : sizes)
    for (const int32_t channels : {1, 3})
      for (const double gamma : {1.0, 2.2}) {
        SCOPED_TRACE(::testing::Message() << size[0] << "x" << size[1] << " -> " << size[2] << ", " << channels
                                          << " channels, gamma " << gamma);
        const TLinearBitmap source =
            testing::RandomImage(size[0], size[1], channels == 3 ? TPixelFormat::Bgr24 : TPixelFormat::Indexed8, 9);
        const TSampleCoding coding(gamma);
        const TLineFilterResampleData filter(Lanczos3Kernel, 3, size[0], size[2]);
        const size_t rowLength = static_cast<size_t>(size[2] * channels);
        std::vector<float> rows(rowLength * static_cast<size_t>(size[1]), -1);
        FilterRows(RowPointers(source), size[0], channels, coding, filter, rows.data());

        std::vector<float> expected(rows.size());
        std::vector<float> line(static_cast<size_t>(size[0])), resampled(static_cast<size_t>(size[2]));
        for (int32_t y = 0; y < size[1]; ++y)
          for (int32_t c = 0; c < channels; ++c) {
            for (int32_t x = 0; x < size[0]; ++x)
              line[static_cast<size_t>(x)] = coding.ToLinear(source.Row(y)[x * channels + c]);
            filter.ResampleLine(line.data(), resampled.data());
            for (int32_t x = 0; x < size[2]; ++x)
              expected[rowLength * static_cast<size_t>(y) + static_cast<size_t>(x * channels + c)] =
                  std::clamp(resampled[static_cast<size_t>(x)], 0.0f, 255.0f);
          }
        EXPECT_TRUE(SameBits(rows, expected));
      }
}

// Lengths below, at and past one chunk of sums, with one to nineteen taps.
TEST(SumTapRows, EqualsSummingEachValueInTapOrder) {
  std::mt19937 random(21);
  std::uniform_real_distribution<float> value(0, 255), weight(-0.2f, 1);
  for (const size_t length : {1, 31, 32, 77})
    for (const size_t taps : {1, 7, 19}) {
      std::vector<std::vector<float>> rows(taps, std::vector<float>(length));
      std::vector<const float*> tapRows;
      std::vector<float> weights;
      for (std::vector<float>& row : rows) {
        for (float& v : row) v = value(random);
        tapRows.push_back(row.data());
        weights.push_back(weight(random));
      }
      std::vector<float> sums(length, -1), expected(length);
      SumTapRows(tapRows.data(), weights.data(), taps, length, sums.data());
      for (size_t i = 0; i < length; ++i) {
        float sum = 0;
        for (size_t t = 0; t < taps; ++t) sum += weights[t] * rows[t][i];
        expected[i] = sum;
      }
      EXPECT_TRUE(SameBits(sums, expected)) << length << " values, " << taps << " taps";
    }
}

}  // namespace
}  // namespace pixtrel
