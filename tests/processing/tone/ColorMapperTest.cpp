/*
 * Checks the colour mapper: the tables its presets and expressions build, how those tables are
 * applied to a chosen plane of a 24-bit or palette image, and its text helpers for statistics,
 * control points, the pixel-count label and the 256-value table text. Expected tables come from
 * the separate generators, such as IdentityMap, EqualizeMap, LevelsMap and GammaMap, or are filled
 * by hand. Histograms come from the rose photo fixture, and failures are checked by the exact
 * message that testing::MessageOf captures.
 */
#include <gtest/gtest.h>

#include "base/Exceptions.h"
#include "base/TextFormat.h"
#include "expr/ExpressionEval.h"
#include "expr/SymbolTable.h"
#include "processing/color/ColorPlanes.h"
#include "processing/tone/ApplyMap.h"
#include "processing/tone/ColorMapper.h"
#include "processing/tone/MapTableText.h"
#include "processing/tone/ToneFixtures.h"
#include "support/ErrorMessage.h"

namespace pixtrel {
namespace {

TLut Identity() {
  TLut lut;
  IdentityMap(lut);
  return lut;
}

TEST(ColorMapper, ExpressionPreset) {
  const THistogram histogram = ColorPlaneHistogram(testing::RosePhoto(), TColorPlane::Green);
  TLut negative;
  for (size_t i = 0; i < 256; ++i) negative[i] = static_cast<uint8_t>(255 - i);
  TLut equalised;
  EqualizeMap(equalised, histogram, 256);
  // 3220 is the pixel count of the 70 x 46 rose photo. The fourth argument is the value t and the
  // fifth is p, as the t+p case below shows with 100 + 3 = 103.
  EXPECT_EQ(ExpressionMap("x", histogram, true, 3220, 1), Identity());
  EXPECT_EQ(ExpressionMap("1-x", histogram, true, 3220, 1), negative);
  EXPECT_EQ(ExpressionMap("x", histogram, false, 3220, 1), Identity());
  // NaN gives 0, +infinity 255, -infinity 0, and a failing evaluation 0.
  EXPECT_EQ(ExpressionMap("0/0", histogram, false, 1, 1), TLut{});
  TLut full;
  full.fill(255);
  EXPECT_EQ(ExpressionMap("1/0", histogram, false, 1, 1), full);
  EXPECT_EQ(ExpressionMap("-1/0", histogram, false, 1, 1), TLut{});
  EXPECT_EQ(ExpressionMap("x+", histogram, false, 1, 1), TLut{});
  // t and p are seen; the default expression accumulates the histogram (an equalisation:
  // within a level of the equaliser's table).
  EXPECT_EQ(ExpressionMap("t+p", histogram, false, 100, 3)[0], 103);
  const TLut accumulated =
      ExpressionMap(DefaultColorMapperSettings(TColorMapperPreset::Expression).Expression, histogram, true, 3220, 1);
  // Entries 0 and 255 are left out, and the accumulated histogram may differ from EqualizeMap's
  // table by up to 2 levels.
  for (size_t i = 1; i < 255; ++i) EXPECT_NEAR(accumulated[i], equalised[i], 2) << i;
}

TEST(ColorMapper, PresetsBuildTheirTables) {
  const THistogram empty;
  // With an empty histogram and t = 0, the default settings of each of these four presets must
  // leave every level where it is.
  EXPECT_EQ(ColorMapperTable(DefaultColorMapperSettings(TColorMapperPreset::Exposure), empty, 0, 1), Identity());
  EXPECT_EQ(ColorMapperTable(DefaultColorMapperSettings(TColorMapperPreset::BrightnessContrast), empty, 0, 1),
            Identity());
  EXPECT_EQ(ColorMapperTable(DefaultColorMapperSettings(TColorMapperPreset::DefineCurve), empty, 0, 1), Identity());
  EXPECT_EQ(ColorMapperTable(DefaultColorMapperSettings(TColorMapperPreset::Quantizer), empty, 0, 1), Identity());
  TColorMapperSettings exposure = DefaultColorMapperSettings(TColorMapperPreset::Exposure);
  // The first two values go to LevelsMap and the third to GammaMap. The expected table composes
  // the two with ComposeMap, so the preset must compose them in the same order.
  exposure.Values = {20, 220, 2};
  TLut expected, gamma;
  LevelsMap(expected, 20, 220);
  GammaMap(gamma, 2);
  ComposeMap(expected, gamma);
  EXPECT_EQ(ColorMapperTable(exposure, empty, 0, 1), expected);
}

TEST(ColorMapper, PlanesAreMappedAsSelected) {
  const TLinearBitmap rose = testing::RosePhoto();
  TLut invert;
  for (size_t i = 0; i < 256; ++i) invert[i] = static_cast<uint8_t>(255 - i);
  // Only the second table inverts. Selecting Green must give the same bytes as inverting just the
  // green channel with ApplyMapToBitmap.
  TPlaneTables tables{Identity(), invert, Identity(), Identity()};

  TLinearBitmap green(rose);
  ApplyColorMapperTables(green, TColorPlane::Green, tables);
  TLinearBitmap expected(rose);
  ApplyMapToBitmap(invert, expected, kChannelGreen);
  EXPECT_EQ(testing::PixelBytes(green), testing::PixelBytes(expected));

  // Luminance: Y mapped with the "all" table; an identity table gives back the YCbCr round trip.
  tables[3] = Identity();
  TLinearBitmap luminance(rose), roundTrip(rose);
  ApplyColorMapperTables(luminance, TColorPlane::Luminance, tables);
  // The expected image is the rose split into full-range YCbCr planes and merged back unchanged,
  // so the comparison stands even where that matrix round trip alters a byte.
  TPlaneTriple planes = SplitPlanesWithMatrix(rose, YCbCrFullMatrix);
  MergeWithMatrix(planes[0], planes[1], planes[2], InverseYCbCrFullMatrix(), roundTrip);
  EXPECT_EQ(testing::PixelBytes(luminance), testing::PixelBytes(roundTrip));
  // On a grey 24-bit image the luminance is the grey itself: mapping it moves every byte.
  TLinearBitmap gray(40, 3, TPixelFormat::Bgr24);
  for (int32_t x = 0; x < 40 * 3; ++x)
    gray.Row(0)[x] = gray.Row(1)[x] = gray.Row(2)[x] = static_cast<uint8_t>(x / 3 * 6);
  TLut darken;
  for (size_t i = 0; i < 256; ++i) darken[i] = static_cast<uint8_t>(i / 2);
  tables[3] = darken;
  TLinearBitmap mappedGray(gray);
  ApplyColorMapperTables(mappedGray, TColorPlane::Luminance, tables);
  for (int32_t x = 0; x < 40; ++x)
    for (int32_t c = 0; c < 3; ++c) EXPECT_NEAR(mappedGray.PixelAddress(x, 1)[c], x * 3, 1) << x;
}

TEST(ColorMapper, OnAPaletteImageOnlyThePaletteChanges) {
  TLinearBitmap image(4, 2, TPixelFormat::Indexed8);
  for (int32_t i = 0; i < 8; ++i) image.Row(0)[i] = static_cast<uint8_t>(i * 30);
  image.Palette()[30] = {10, 20, 30};
  TLut invert;
  for (size_t i = 0; i < 256; ++i) invert[i] = static_cast<uint8_t>(255 - i);
  const std::vector<uint8_t> indices = testing::PixelBytes(image);
  // The fourth table, used for All, inverts. Palette entry 30 becomes 255 - 10, 255 - 20 and 255 -
  // 30, while the index bytes stay as they were.
  ApplyColorMapperTables(image, TColorPlane::All, {Identity(), Identity(), Identity(), invert});
  EXPECT_EQ(testing::PixelBytes(image), indices);
  EXPECT_EQ(image.Palette()[30], (TPaletteEntry{245, 235, 225}));
  // A grey 8-bit image maps its bytes.
  TLinearBitmap gray(2, 1, TPixelFormat::Indexed8);
  gray.Row(0)[0] = 0;
  gray.Row(0)[1] = 200;
  ApplyColorMapperTables(gray, TColorPlane::All, {Identity(), Identity(), Identity(), invert});
  EXPECT_EQ(gray.Row(0)[0], 255);
  EXPECT_EQ(gray.Row(0)[1], 55);
}

TEST(ColorMapper, StatisticsText) {
  const THistogram rose = ColorPlaneHistogram(testing::RosePhoto(), TColorPlane::Red);
  const THistogramStats stats = HistogramStats(rose);
  // numpy on rose.png's red bytes: mean 145.7121..., population std 69.2952..., 35 ... 255.
  EXPECT_EQ(ColorMapperStatisticsText(stats), "Mean: 145.71  Std dev: 69.30  Min: 35  Max: 255");
  // A value-initialised statistics record formats as all zeros with the same two-decimal layout.
  EXPECT_EQ(ColorMapperStatisticsText(THistogramStats{}), "Mean: 0.00  Std dev: 0.00  Min: 0  Max: 0");
}

TEST(ColorMapper, ControlPointText) {
  // Pairs are split by blanks or semicolons, and X is split from Y by a comma. Each bad text, from
  // empty to a trailing lone number, is echoed after the fixed prefix of the EConvertError
  // message.
  EXPECT_EQ(ParseControlPoints("0,0 63,70;255,255"), (std::vector<TControlPoint>{{0, 0}, {63, 70}, {255, 255}}));
  for (const char* bad : {"", "1", "1,2,3", "a,b", "0,0 5"})
    EXPECT_EQ(testing::MessageOf<EConvertError>([&] { ParseControlPoints(bad); }),
              std::string("Invalid control points: ") + bad)
        << bad;
}

TEST(ColorMapper, PixelCountLabel) {
  const THistogram rose = ColorPlaneHistogram(testing::RosePhoto(), TColorPlane::Red);
  const std::string count150 = std::to_string(rose.Bins[150]);
  EXPECT_EQ(PixelCountText("hx", rose, 150, 3220, 1), count150);
  // Here x is the level itself, so 150 * 1000 + 3 gives 150003; hx in the line above is the
  // histogram's count at level 150.
  EXPECT_EQ(PixelCountText("x*1000+p", rose, 150, 3220, 3), "150003");
  // Two decimals at most, trailing zeros dropped.
  EXPECT_EQ(PixelCountText("1/3", rose, 0, 1, 1), "0.33");
  EXPECT_EQ(PixelCountText("hx/count*100", rose, 150, 1, 1),
            FormatDecimals(double(rose.Bins[150]) / double(rose.Total) * 100, 2));
  EXPECT_EQ(PixelCountText("t", rose, 0, 3220, 1), "3220");
  EXPECT_EQ(PixelCountText("-1/0", rose, 0, 1, 1), "-INF");
  EXPECT_EQ(PixelCountText("0/0", rose, 0, 1, 1), "Invalid floating point operation");  // the evaluator refuses
  // An error shows the evaluator's message.
  const std::string error = testing::MessageOf([] {
    TSymbolTable table;
    TTemporaryBinding hx(table, "hx", 0);
    EvaluateExpression("hx+", &table);
  });
  ASSERT_FALSE(error.empty());
  EXPECT_EQ(PixelCountText("hx+", rose, 0, 1, 1), error);
}

TEST(MapTableText, ReadsBackExactlyAndRefusesAnythingElse) {
  TLut ramp;
  for (size_t i = 0; i < 256; ++i) ramp[i] = static_cast<uint8_t>((i * 7) % 256);
  EXPECT_EQ(ParseMapTable(MapTableText(ramp)), ramp);
  EXPECT_EQ(MapTableText(Identity()).substr(0, 8), "0 1 2 3 ");
  std::string separators;  // commas, semicolons, tabs and runs of blanks all separate
  for (size_t i = 0; i < 256; ++i)
    separators += std::to_string(ramp[i]) + (i % 3 == 0 ? ", " : i % 3 == 1 ? ";" : "\t  ");
  EXPECT_EQ(ParseMapTable(separators), ramp);

  const std::string identity = MapTableText(Identity());
  // Each bad text differs from a valid table in one way: its count, its range, a non-integer
  // token, or 5000 leading blanks before an otherwise valid table. All of them give the same
  // message.
  const std::string bad[] = {"",
                             identity.substr(0, identity.rfind(' ')),  // 255 values
                             identity + " 0",                          // 257 values
                             "256" + identity.substr(1),               // out of range
                             "-1" + identity.substr(1),
                             "x" + identity.substr(1),
                             "1.5" + identity.substr(1),
                             std::string(5000, ' ') + identity};
  for (const std::string& text : bad)
    EXPECT_EQ(testing::MessageOf<EConvertError>([&] { ParseMapTable(text); }), "Invalid color map table")
        << text.substr(0, 40);
}

}  // namespace
}  // namespace pixtrel
