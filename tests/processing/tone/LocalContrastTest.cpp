/*
 * Checks the local contrast filter and the operations it is built from. TLocalContrastFilter is
 * made from a source bitmap and an optional selection, and each Apply call writes the result for
 * one settings record into a target. The tests compare that result with reference images, with the
 * result of a fresh filter after settings change, and across saturation levels; EnvelopeRuns and
 * SmoothRuns count how often the costly stages ran. The float-map operations are checked on tiny
 * filled maps with hand-computed values, and the option text is checked on exact strings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "image/LinearBitmap.h"
#include "processing/tone/LocalContrast.h"
#include "processing/tone/LocalContrastOps.h"
#include "processing/tone/LocalContrastOptions.h"
#include "support/FixtureImages.h"

namespace pixtrel {
namespace {

using testing::LoadFixtureImage;
using testing::SamplesWithin;
using M = TLocalContrastMethod;

// One reference case holds the fixture name under localcontrast/, the settings, and a selection
// rectangle that, when present, is passed to the filter's constructor.
struct TReferenceCase {
  const char* Source;
  TLocalContrastSettings Settings;
  std::optional<TPixelRect> Selection;
};

// The arguments follow the field order of TLocalContrastSettings. The two gammas and the edge
// weight default to 0, which the reuse steps treat as off.
TLocalContrastSettings Make(TLocalContrastMethod method, double contrast, double filterSize, double saturation,
                            int32_t lowGamma = 0, int32_t highGamma = 0, double edge = 0) {
  return {method, contrast, filterSize, saturation, lowGamma, highGamma, edge};
}

// The cases of tests/data/localcontrast/make_references.py, in its order.
const std::vector<TReferenceCase> kReferenceCases = {
    {"colour", Make(M::HistogramRGB, 100, 50, 100), {}},
    {"colour", Make(M::HistogramRGB, 100, 20, 100, 30, 60), {}},
    {"colour", Make(M::HistogramY, 150, 30, 0), {}},
    {"colour", Make(M::HistogramY, 100, 30, 100, 0, 0, 50), {}},
    {"colour", Make(M::HistogramY, 100, 30, 40, 20, 20), {}},
    {"colour", Make(M::HistogramY, 255, 10, 50), {}},
    {"colour", Make(M::ReduceShadows, 120, 10, 100), {}},
    {"colour", Make(M::ReduceShadows, 80, 25, 0), TPixelRect{10, 5, 30, 20}},
    {"colour", Make(M::AutoGradient, 150, 20, 60), {}},
    {"colour", Make(M::AutoGradient, 100, 20, 100, 40, 0), {}},
    {"grey", Make(M::HistogramRGB, 100, 50, 100), {}},
    {"grey", Make(M::ReduceShadows, 100, 30, 100), {}},
    {"grey", Make(M::AutoGradient, 100, 30, 100, 10, 50), {}},
};

TLinearBitmap Source(const std::string& name) { return LoadFixtureImage("localcontrast/" + name + ".png"); }

// A new filter is made for each call, so no state from an earlier Apply can reach the result; the
// reuse test uses it as the baseline.
TLinearBitmap FreshResult(const TLinearBitmap& source, const TLocalContrastSettings& settings,
                          std::optional<TPixelRect> selection = std::nullopt) {
  TLocalContrastFilter filter(source, selection);
  TLinearBitmap target;
  filter.Apply(settings, target);
  return target;
}

// Every method and output mode against the numpy transcription; single-precision sums in
// another order may move a value across a rounding boundary, hence one level of tolerance.
TEST(LocalContrast, MatchesTheNumpyTranscription) {
  for (size_t i = 0; i < kReferenceCases.size(); ++i) {
    const TReferenceCase& c = kReferenceCases[i];
    SCOPED_TRACE("case " + std::to_string(i));
    // Reference image i belongs to case i, so kReferenceCases must keep the order in which the
    // images were made.
    const TLinearBitmap expected = LoadFixtureImage("localcontrast/case_" + std::to_string(i) + ".png");
    EXPECT_TRUE(SamplesWithin(FreshResult(Source(c.Source), c.Settings, c.Selection), expected, 1));
  }
}

// A filter reused with changing settings gives what a fresh one gives, and recomputes the
// envelopes and the smoothing only when their inputs changed.
TEST(LocalContrast, ReuseRecomputesOnlyWhatChanged) {
  const TLinearBitmap color = Source("colour");
  TLocalContrastFilter filter(color);
  TLinearBitmap target;
  struct TStep {
    TLocalContrastSettings Settings;
    int32_t EnvelopeRuns;  // totals after the step
    int32_t SmoothRuns;
  };
  // Each step changes one group of settings from the step before. The counters are running totals,
  // so a step that needs neither stage repeats the previous pair. For example, contrast going from
  // 100 to 140 raises EnvelopeRuns from 1 to 2 and leaves SmoothRuns at 1.
  const TStep steps[] = {
      {Make(M::HistogramY, 100, 30, 40, 20, 20), 1, 1},
      {Make(M::HistogramY, 100, 30, 70, 20, 20), 1, 1},     // saturation only: blend again
      {Make(M::HistogramY, 100, 30, 0, 20, 20), 1, 1},      // luminance only
      {Make(M::HistogramY, 100, 30, 100, 20, 20), 1, 1},    // channels only
      {Make(M::HistogramY, 100, 30, 100, 20, 50), 1, 1},    // gamma only
      {Make(M::HistogramY, 140, 30, 100, 20, 50), 2, 1},    // contrast: envelopes, not the brightness
      {Make(M::HistogramY, 140, 40, 100, 20, 50), 3, 2},    // filter size: both
      {Make(M::HistogramY, 140, 40, 100, 0, 0), 3, 2},      // gamma off
      {Make(M::HistogramY, 140, 40, 100, 0, 0, 30), 4, 2},  // edge weights
      {Make(M::ReduceShadows, 140, 40, 100), 4, 3},
      {Make(M::AutoGradient, 140, 40, 100), 5, 3},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    filter.Apply(steps[i].Settings, target);
    EXPECT_EQ(filter.EnvelopeRuns(), steps[i].EnvelopeRuns);
    EXPECT_EQ(filter.SmoothRuns(), steps[i].SmoothRuns);
    // The tolerance is 0, so a reused filter must match a fresh one exactly, not just within a
    // level.
    EXPECT_TRUE(SamplesWithin(target, FreshResult(color, steps[i].Settings), 0));
  }
}

TEST(LocalContrast, SaturationSplitsLuminanceAndChannelResults) {
  const TLinearBitmap color = Source("colour");
  const TLinearBitmap luminance = FreshResult(color, Make(M::HistogramY, 100, 30, 0));
  const TLinearBitmap channels = FreshResult(color, Make(M::HistogramY, 100, 30, 100));
  const TLinearBitmap half = FreshResult(color, Make(M::HistogramY, 100, 30, 50));
  // The blend of the two unrounded results is within one level of the mean of the rounded ones
  // wherever neither was clamped.
  int32_t compared = 0;
  for (int32_t y = 0; y < color.Height(); ++y)
    for (int32_t b = 0; b < color.Width() * 3; ++b) {
      const int32_t l = luminance.Row(y)[b], c = channels.Row(y)[b];
      if (l == 0 || l == 255 || c == 0 || c == 255) continue;
      ++compared;
      // |2h - l - c| <= 2 keeps h within one level of (l + c) / 2; for l = 100 and c = 110 it
      // allows 104 to 106.
      ASSERT_LE(std::abs(2 * half.Row(y)[b] - l - c), 2) << y << " " << b;
    }
  // The test requires more than one compared sample per pixel on average, so the skipping above
  // cannot leave the check nearly empty.
  EXPECT_GT(compared, color.Width() * color.Height());
  // The two ends must differ by more than 5 somewhere, or the blend check would pass trivially.
  EXPECT_FALSE(SamplesWithin(luminance, channels, 5));
}

TEST(LocalContrast, GrayImagesKeepTheirPaletteAndNeverUseTheRGBMethod) {
  TLinearBitmap gray = Source("grey");
  // The palette is a colour ramp, not grey, and it must come out byte for byte the same. The RGB
  // method must give exactly the result of the luminance method.
  for (int32_t i = 0; i < 256; ++i) gray.Palette()[i] = {static_cast<uint8_t>(255 - i), 0, static_cast<uint8_t>(i)};
  const TLinearBitmap rgbMethod = FreshResult(gray, Make(M::HistogramRGB, 100, 50, 100));
  EXPECT_EQ(rgbMethod.PixelFormat(), TPixelFormat::Indexed8);
  EXPECT_EQ(std::memcmp(rgbMethod.Palette(), gray.Palette(), 256 * sizeof(TPaletteEntry)), 0);
  EXPECT_TRUE(SamplesWithin(rgbMethod, FreshResult(gray, Make(M::HistogramY, 100, 50, 100)), 0));
}

TEST(LocalContrast, RefusesOtherPixelFormats) {
  const TLinearBitmap image(4, 4, TPixelFormat::Bgrx32);
  EXPECT_THROW(TLocalContrastFilter filter(image), ELinearBitmap);
}

TFloatMap32 Filled(int32_t width, int32_t height, float value) {
  TFloatMap32 map(width, height);
  for (int32_t i = 0; i < width * height; ++i) map.Elements()[i] = value;
  return map;
}

TEST(LocalContrastOps, EnforceMinimumRange) {
  struct TCase {
    float Low, High, Range, ExpectedLow, ExpectedHigh;
  };
  // In the first case 50 * 50 / -205 is about -12.20, so low moves to about 37.80 and high sits
  // 100 above it at about 137.80. A zero or negative range leaves the pair alone, and a black pair
  // keeps its low at 0 and raises only the high.
  const TCase cases[] = {
      {50, 100, 100, 50 + 50 * 50 / -205.0F, 50 + 50 * 50 / -205.0F + 100},  // widened to 100
      {50, 200, 100, 50, 200},                                               // wide enough
      {50, 60, 0, 50, 60},                                                   // contrast 255
      {50, 60, -45, 50, 60},                                                 // contrast above 255
      {0, 0, 100, 0, 100},                                                   // black stays black
  };
  for (const TCase& c : cases) {
    TFloatMap32 low = Filled(1, 1, c.Low), high = Filled(1, 1, c.High);
    EnforceMinimumRange(low, high, c.Range);
    EXPECT_FLOAT_EQ(low.ElementAt(0, 0), c.ExpectedLow) << c.Low << " " << c.High << " " << c.Range;
    EXPECT_FLOAT_EQ(high.ElementAt(0, 0), c.ExpectedHigh) << c.Low << " " << c.High << " " << c.Range;
  }
}

TEST(LocalContrastOps, FlatEnvelopesAndGuardedDivisions) {
  const TFloatMap32 in = Filled(2, 1, 80);
  TFloatMap32 out;
  // Equal envelopes at 70 would give a divisor of 0; the input 80 is passed through instead.
  NormalizeToEnvelopes(in, Filled(2, 1, 70), Filled(2, 1, 70), out);
  EXPECT_EQ(out.ElementAt(1, 0), 80.0F);
  // (80 - 60) / (100 - 60) is 0.5 of the range, and times 255 that gives 127.5.
  NormalizeToEnvelopes(in, Filled(2, 1, 60), Filled(2, 1, 100), out);
  EXPECT_FLOAT_EQ(out.ElementAt(1, 0), 127.5F);

  // Local brightness exactly at the top envelope: ln c = 0; the high limit is used.
  const TGammaLimits limits = GammaLimitsFromEdits(100, 100);
  EXPECT_NEAR(limits.Low, 0.311, 0.001);
  EXPECT_NEAR(limits.High, 6.07, 0.01);
  // Input 50 between envelopes 0 and 100 normalises to 0.5. With the local brightness at the top
  // envelope, the expected value is 255 times 0.5 raised to the high limit, about 3.8.
  GammaNormalize(Filled(1, 1, 50), Filled(1, 1, 0), Filled(1, 1, 100), Filled(1, 1, 100), limits, out);
  EXPECT_NEAR(out.ElementAt(0, 0), 255 * std::pow(0.5, limits.High), 1e-3);
  // Both edits 0: the gamma is 1, plain normalisation.
  GammaNormalize(Filled(1, 1, 50), Filled(1, 1, 0), Filled(1, 1, 100), Filled(1, 1, 30), GammaLimitsFromEdits(0, 0),
                 out);
  EXPECT_FLOAT_EQ(out.ElementAt(0, 0), 127.5F);

  // A smoothed brightness just below -0.1 must not divide by zero or flip the sign.
  ReduceShadows(Filled(1, 1, 10), Filled(1, 1, -0.2F), 100, 100, out);
  EXPECT_FLOAT_EQ(out.ElementAt(0, 0), 100.1F * 10 / 0.1F);
  ReduceShadows(Filled(1, 1, 90), Filled(1, 1, 90), 90, 100, out);
  EXPECT_FLOAT_EQ(out.ElementAt(0, 0), 90.0F);

  // Maps of differing sizes, here a 1 x 1 low envelope against a 2 x 1 input and high, raise
  // ELinearBitmap.
  EXPECT_THROW(NormalizeToEnvelopes(in, Filled(1, 1, 0), Filled(2, 1, 1), out), ELinearBitmap);
}

TEST(LocalContrastOps, AutoGradientLevelsRunFromTopToBottom) {
  // Top band dark (levels 10 ... 20), bottom band bright (200 ... 240).
  TLinearBitmap image(4, 11, TPixelFormat::Indexed8);
  for (int32_t y = 0; y < 11; ++y)
    for (int32_t x = 0; x < 4; ++x)
      image.Row(y)[x] = static_cast<uint8_t>(y < 5 ? 10 + 10 * (x % 2) : 200 + 40 * (x % 2));
  TFloatMap32 low, high;
  AutoGradientLevels(image, low, high, 100, 0);  // bands of one row each
  EXPECT_FLOAT_EQ(low.ElementAt(0, 0), 10);
  EXPECT_FLOAT_EQ(high.ElementAt(3, 0), 20);
  EXPECT_FLOAT_EQ(low.ElementAt(2, 10), 200);
  EXPECT_FLOAT_EQ(high.ElementAt(1, 10), 240);
  // Row 5 is the middle of the 11 rows and gets the mean of the two low levels, (10 + 200) / 2 =
  // 105.
  EXPECT_FLOAT_EQ(low.ElementAt(0, 5), 105);
  AutoGradientLevels(image, low, high, 0, 0);  // strength 0: the average everywhere
  EXPECT_FLOAT_EQ(low.ElementAt(0, 0), 105);
  // The high is (20 + 240) / 2 = 130, as 105 is for the low.
  EXPECT_FLOAT_EQ(high.ElementAt(0, 10), 130);
  AutoGradientLevels(image, low, high, 400, 0);  // steeper, saturating
  EXPECT_FLOAT_EQ(low.ElementAt(0, 2), 10);
  // With strength 400, row 2 has already reached the top band's 10, while row 6 is at 105 + 76 =
  // 181, still short of 200.
  EXPECT_FLOAT_EQ(low.ElementAt(0, 6), 105 + 0.4F * 95 * 2);

  // One row: both bands are that row, t = 0.5.
  TLinearBitmap row(4, 1, TPixelFormat::Indexed8);
  for (int32_t x = 0; x < 4; ++x) row.Row(0)[x] = static_cast<uint8_t>(50 + 100 * (x % 2));
  AutoGradientLevels(row, low, high, 100, 50);
  EXPECT_FLOAT_EQ(low.ElementAt(0, 0), 50);
  EXPECT_FLOAT_EQ(high.ElementAt(0, 0), 150);
}

TEST(LocalContrastOptions, TextRoundTripAndRefusals) {
  const TLocalContrastOptions options{1, 10, 20};
  // The first value is written in decimal and the other two as two-digit hexadecimal after a
  // dollar sign: 10 is $0A and 20 is $14.
  EXPECT_EQ(LocalContrastOptionText(options), "1,$0A,$14");
  EXPECT_EQ(ParseLocalContrastOptionText("1,$0A,$14"), options);
  EXPECT_EQ(ParseLocalContrastOptionText("3,$64,$00"), (TLocalContrastOptions{3, 100, 0}));
  for (const char* bad :
       {"", "1,$0A,$1", "1,$0A,$140", "4,$0A,$14", "1;$0A,$14", "1,$0G,$14", "1,$65,$14", "1,#0A,$14"})
    EXPECT_FALSE(ParseLocalContrastOptionText(bad).has_value()) << bad;
}

}  // namespace
}  // namespace pixtrel
