// The filtered resize: normalised filters, the spline on short lines, and the comparison with
// ImageMagick's Lanczos resize.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "image/GammaTable.h"
#include "processing/resize/CubicSplineResample.h"
#include "processing/resize/FilterResample.h"
#include "processing/resize/FilteredResize.h"
#include "support/ErrorMessage.h"
#include "support/FixtureImages.h"
#include "support/RandomImages.h"
#include "support/ResizeFixtures.h"

namespace pixtrel {
namespace {

using testing::LoadResizeFixture;
using testing::MessageOf;

const TLineResampler* const kResamplers[] = {&Lanczos2Resampler(), &Lanczos3Resampler(), &SincResampler(),
                                             &CubicSplineResampler()};

// Normalised weights keep a constant image constant, reducing and enlarging, at gamma 1
// exactly; at 2.2 every pixel is the value's round trip through the gamma tables.
TEST(FilteredResize, ConstantImageStaysConstant) {
  const TGammaTable table(2.2);
  const int32_t sizes[][2] = {{13, 7}, {80, 61}, {1, 1}, {45, 3}};
  for (const TLineResampler* resampler : kResamplers)
    for (const auto& size : sizes)
      for (const double gamma : {1.0, 2.2}) {
        TLinearBitmap source(41, 29, TPixelFormat::Bgr24);
        source.Fill(173);
        TLinearBitmap dest;
        FilteredResize(source, size[0], size[1], gamma, dest, *resampler);
        const uint8_t expected = gamma == 1 ? 173 : table.FromLinear(table.ToLinear(173));
        ASSERT_EQ(dest.Width(), size[0]);
        for (int32_t y = 0; y < dest.Height(); ++y)
          for (int32_t i = 0; i < dest.Width() * 3; ++i)
            ASSERT_EQ(dest.Row(y)[i], expected) << size[0] << "x" << size[1] << " gamma " << gamma;
      }
}

// One output of a long line stands for the whole line (a zero scale would make it black).
TEST(LineFilterResampleData, SingleOutputAveragesTheLine) {
  const std::vector<float> line = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
  float out = -1;
  TLineFilterResampleData(Lanczos3Kernel, 3, 10, 1).ResampleLine(line.data(), &out);
  EXPECT_NEAR(out, 55, 0.5);
}

// Equal lengths copy: every kernel is 1 at 0 and 0 at the other integers.
TEST(LineFilterResampleData, EqualLengthsCopy) {
  const std::vector<float> line = {5, 250, 0, 17, 99};
  for (const TLineResampler* resampler : kResamplers) {
    std::vector<float> out(5);
    resampler->Prepare(5, 5)->ResampleLine(line.data(), out.data());
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(out[i], line[i], 1e-3);
  }
}

// Lines shorter than a spline: one sample is a constant, two a straight line; one output is
// the value at the line's centre; and a straight line stays straight.
TEST(CubicSplineResampleData, ShortLinesAndSingleOutputs) {
  const struct {
    std::vector<float> input;
    std::vector<float> expected;
  } cases[] = {{{7}, {7, 7, 7}},
               {{0, 90}, {0, 30, 60, 90}},
               {{0, 90}, {45}},
               {{10, 40, 20}, {40}},
               {{3, 5, 7, 9, 11}, {3, 4, 5, 6, 7, 8, 9, 10, 11}},
               {{3, 5, 7, 9, 11}, {3, 11}}};
  for (const auto& c : cases) {
    const int32_t n = static_cast<int32_t>(c.input.size()), m = static_cast<int32_t>(c.expected.size());
    std::vector<float> out(c.expected.size(), -1);
    TCubicSplineResampleData(n, m).ResampleLine(c.input.data(), out.data());
    for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], c.expected[i], 1e-4) << n << "->" << m << " #" << i;
  }
}

// Lanczos3 downscaling of a photo-like picture against ImageMagick's -filter Lanczos -resize
// (which works on the stored values, as gamma 1 does): PSNR of at least 30 dB.
TEST(FilteredResize, Lanczos3AgreesWithImageMagick) {
  const TLinearBitmap photo = LoadResizeFixture("photo.png");
  const TLinearBitmap reference = LoadResizeFixture("photo_lanczos_80x53.png");
  TLinearBitmap dest;
  FilteredResize(photo, 80, 53, 1, dest, Lanczos3Resampler());
  ASSERT_TRUE(testing::SamplesWithin(dest, reference, 255));
  double squares = 0;
  for (int32_t y = 0; y < dest.Height(); ++y)
    for (int32_t i = 0; i < dest.Width() * 3; ++i) {
      const double d = dest.Row(y)[i] - reference.Row(y)[i];
      squares += d * d;
    }
  const double psnr = 10 * std::log10(255.0 * 255.0 / (squares / (80 * 53 * 3)));
  EXPECT_GE(psnr, 30);
  RecordProperty("psnr", std::to_string(psnr));
}

// Hides the filter behind a plain line resampler, so the resize takes its line-at-a-time path:
// the reference for the passes that filter many lines at once.
class TLineAtATimeResampler : public TLineResampler {
public:
  explicit TLineAtATimeResampler(const TLineResampler& inner) : inner_(inner) {}
  std::unique_ptr<TLineResampleData> Prepare(int32_t inputLength, int32_t outputLength) const override {
    return std::make_unique<TOpaqueData>(inner_.Prepare(inputLength, outputLength));
  }

private:
  struct TOpaqueData : TLineResampleData {
    explicit TOpaqueData(std::unique_ptr<TLineResampleData> data) : data_(std::move(data)) {}
    void ResampleLine(const float* input, float* output) const override { data_->ResampleLine(input, output); }
    std::unique_ptr<TLineResampleData> data_;
  };
  const TLineResampler& inner_;
};

// The filters run rows and columns many at a time; every byte equals resampling a line at a
// time, over heights that leave partial row blocks and widths that leave partial column chunks.
TEST(FilteredResize, ManyLinesAtOnceEqualOneLineAtATime) {
  const int32_t sizes[][4] = {{41, 29, 13, 11}, {23, 17, 50, 37}, {9, 1, 40, 3}, {70, 9, 33, 20}, {5, 12, 1, 1}};
  for (const TLineResampler* resampler : {&Lanczos2Resampler(), &Lanczos3Resampler(), &SincResampler()})
    for (const auto& size : sizes)
      for (const TPixelFormat format : {TPixelFormat::Bgr24, TPixelFormat::Indexed8})
        for (const double gamma : {1.0, 2.2}) {
          SCOPED_TRACE(::testing::Message()
                       << size[0] << "x" << size[1] << " -> " << size[2] << "x" << size[3] << " channels "
                       << (format == TPixelFormat::Bgr24 ? 3 : 1) << " gamma " << gamma);
          const TLinearBitmap source = testing::RandomImage(size[0], size[1], format, 5);
          TLinearBitmap fast, reference;
          FilteredResize(source, size[2], size[3], gamma, fast, *resampler);
          FilteredResize(source, size[2], size[3], gamma, reference, TLineAtATimeResampler(*resampler));
          EXPECT_TRUE(testing::SamePixels(fast, reference));
        }
}

TEST(FilteredResize, TakesGrayAndColorOnly) {
  TLinearBitmap colorPalette(4, 4, TPixelFormat::Indexed8);
  colorPalette.Palette()[0] = {9, 8, 7};
  for (const TLinearBitmap& source : {colorPalette, TLinearBitmap(4, 4, TPixelFormat::Gray16)}) {
    TLinearBitmap dest;
    EXPECT_EQ(MessageOf<ELinearBitmap>([&] { FilteredResize(source, 2, 2, 1, dest, Lanczos3Resampler()); }),
              "Unsupported pixel format");
  }
}

}  // namespace
}  // namespace pixtrel
