// Map documents: the visualization palettes, the description line, rendering (NaN and
// infinities included), saving and loading, the clipboard payload, and the map window's own
// commands driven through a scripted user.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <numbers>

#include "app/document/MapClipboard.h"
#include "app/document/MapCommands.h"
#include "app/document/MapDocument.h"
#include "app/document/VisualizationPalette.h"
#include "app/operations/catalogue/ParameterValues.h"
#include "base/Exceptions.h"
#include "image/LoaderRegistry.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

// Answers the map commands' questions from fields; counts what was asked.
struct TScriptedMapUi : TMapCommandUi {
  bool answer = true;    // Yes to questions, OK to prompts
  int32_t integer = -1;  // an answer for integer prompts (-1: keep the default)
  double number = -1;    // for float prompts
  // These are the answers for the two repeat counts; EditParameters passes them for any command
  // other than the expression update.
  int32_t repeatX = 1, repeatY = 1;
  // Handed back by ChooseMatrixFile as the file the user chose.
  std::string matrixFile;
  std::string expression;  // for "Update with expression..."
  // Counts Confirm calls only; integer and float prompts are not counted.
  int questions = 0;

  bool AskInteger(std::string_view, std::string_view, int32_t& value, int32_t, int32_t) override {
    // A negative answer leaves the prompt's default value in place.
    if (integer >= 0) value = integer;
    return answer;
  }
  bool AskFloat(std::string_view, std::string_view, double& value, double, double) override {
    // Follows the same rule as AskInteger: a negative number keeps the default.
    if (number >= 0) value = number;
    return answer;
  }
  bool Confirm(std::string_view) override {
    ++questions;
    return answer;
  }
  bool EditParameters(const TCommandRow& row, TLinearBitmap&, TParameterValues& values) override {
    // The expression update gets only its text, while every other parameter dialog gets the two
    // repeat counts, whatever the command.
    if (row.id == TCommandId::UpdateWithExpression) {
      values.SetText("expression", expression);
      return answer;
    }
    values.SetNumber("repeat-horizontally", repeatX);
    values.SetNumber("repeat-vertically", repeatY);
    return answer;
  }
  bool ChooseMatrixFile(std::string& fileName) override {
    fileName = matrixFile;
    return answer;
  }
};

// Builds a map whose imaginary parts are all zero; values must hold at least width x height
// numbers, read row by row.
TComplexMap RealMap(int32_t width, int32_t height, const std::vector<double>& values) {
  TComplexMap map(width, height);
  for (int32_t i = 0; i < map.Count(); ++i) map.Elements()[i] = {values[size_t(i)], 0};
  return map;
}

// Returns the real parts in element order, so that a whole map can be compared with one vector.
std::vector<double> RealParts(const TComplexMap& map) {
  std::vector<double> values;
  for (int32_t i = 0; i < map.Count(); ++i) values.push_back(map.Elements()[i].re);
  return values;
}

// Builds a plain, non-spectrum representation of one part, with its range taken from the data; the
// part is real unless another is given.
TMapRepresentation Plain(int32_t part = kPartReal) {
  TMapRepresentation representation;
  representation.part = part;
  representation.SetAutomaticRange();
  representation.content = TMapContent::Plain;
  return representation;
}

TEST(VisualizationPalette, SpectrumMatchesTheReferenceComputedWithNumpy) {
  // Each reference line holds red, green and blue, while palette entries store blue, green, red,
  // hence the reversed construction.
  std::ifstream reference(std::string(PIXTREL_TEST_DATA) + "/maps/spectrum_palette.txt");
  const TPalette& spectrum = SpectrumVisualization();
  for (int i = 0; i < 256; ++i) {
    int red = -1, green = -1, blue = -1;
    reference >> red >> green >> blue;
    EXPECT_EQ((TPaletteEntry{uint8_t(blue), uint8_t(green), uint8_t(red)}), spectrum[size_t(i)]) << "entry " << i;
  }
  // Grey entries repeat the level in every channel, so entry 77 is 77, 77, 77.
  EXPECT_EQ(GrayscaleVisualization()[77], (TPaletteEntry{77, 77, 77}));
}

TEST(MapRepresentation, DescriptionLineNamesContentPlaneAndScale) {
  // Spectrum contents put the transform's name before the part and scale; Plain and None give only
  // the part and scale.
  struct Case {
    TMapContent content;
    int32_t part, scale;
    const char* line;
  } cases[] = {
      {TMapContent::FourierSpectrum, kPartAmplitude, kMapScaleLinear,
       "Fourier transform. Amplitude, linear representation"},
      {TMapContent::CosineSpectrum, kPartReal, kMapScaleSquareRoot,
       "Discrete cosine transform. Real part, sqrt representation"},
      {TMapContent::Plain, kPartImaginary, kMapScaleLinear, "Imaginary part, linear representation"},
      {TMapContent::None, kPartPhase, kMapScaleSquareRoot, "Phase, sqrt representation"},
  };
  for (const Case& c : cases) {
    TMapRepresentation representation;
    representation.content = c.content;
    representation.part = c.part;
    representation.scaleMode = c.scale;
    EXPECT_EQ(DescriptionLine(representation), c.line);
  }
  double min = 0, max = 0;
  // The phase of a Fourier spectrum spans minus pi to pi, its amplitude tops out at 0.4, and a
  // plain real part tops out at 255.
  DefaultRange(kPartPhase, TMapContent::FourierSpectrum, min, max);
  EXPECT_EQ(min, -std::numbers::pi);
  EXPECT_EQ(max, std::numbers::pi);
  DefaultRange(kPartAmplitude, TMapContent::FourierSpectrum, min, max);
  EXPECT_EQ(max, 0.4);
  DefaultRange(kPartReal, TMapContent::Plain, min, max);
  EXPECT_EQ(max, 255);
  // Values print to three significant digits, and a zero imaginary part is left out.
  EXPECT_EQ(MapValueText({1.5, 0}), "re:1.5");
  EXPECT_EQ(MapValueText({3.14159, -2.71828}), "re:3.14 im:-2.72");
}

TEST(MapDocument, RendersThePlaneThroughThePaletteAndSurvivesNaNAndInfinity) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  TMapRepresentation representation;  // amplitude
  // The range 0 to 10 maps amplitude a to a x 25.5 on the 0 to 255 index scale.
  representation.SetRange(0, 10);
  TComplexMap map(4, 1);
  map.Elements()[0] = {3, 4};  // amplitude 5 -> 127.5 -> 128 (halves to even)
  // A NaN must not break rendering; it shows as index 0.
  map.Elements()[1] = {nan, 0};
  // An infinite amplitude clamps to 255, like any value above the range.
  map.Elements()[2] = {inf, 0};
  // The amplitude of -20 is 20, so the negative sign does not pull it down to 0.
  map.Elements()[3] = {-20, 0};
  TMapDocument document(std::move(map), representation, "m");
  document.SetPalette(SpectrumVisualization());
  // Held by reference, so the checks after SetRepresentation see the re-rendered view without
  // fetching it again.
  const TLinearBitmap& view = document.View();
  ASSERT_EQ(view.PixelFormat(), TPixelFormat::Indexed8);
  EXPECT_EQ(view.Row(0)[0], 128);
  EXPECT_EQ(view.Row(0)[1], 0);
  EXPECT_EQ(view.Row(0)[2], 255);
  EXPECT_EQ(view.Row(0)[3], 255);  // amplitude 20 clamps at the top
  EXPECT_EQ(view.Palette()[200], SpectrumVisualization()[200]);
  // The palette stays across renderings; the automatic range survives infinities too.
  document.SetRepresentation(Plain());
  EXPECT_EQ(view.Palette()[200], SpectrumVisualization()[200]);
}

TEST(MapDocument, SavesMapsTextAndRealPngAndRefusesWhatCannotHoldTheMap) {
  // Registers the image loaders that the PNG save and reload below need.
  BitmapLoaders();
  testing::TempDir dir;
  TComplexMap complex = RealMap(2, 1, {1.5, 0});
  complex.Elements()[1].im = 2;
  // Element 1 gets imaginary part 2, so the map is complex and cannot go into an image file.
  TMapDocument document(std::move(complex), Plain(), "m");

  testing::WriteFileText(dir.File("old.png"), "keep me");
  // A PNG cannot hold complex data, so SaveAs must throw and leave both the existing file's bytes
  // and the document's name unchanged.
  try {
    document.SaveAs(dir.File("old.png"));
    FAIL() << "a complex map went to PNG";
  } catch (const EUnsupportedFileFormat& e) {
    EXPECT_STREQ(e.what(), "Unsupported file format for complex data");
  }
  EXPECT_EQ(testing::ReadFileText(dir.File("old.png")), "keep me");
  EXPECT_EQ(document.FileName(), "m");
  // The text formats are refused for this complex map as well.
  EXPECT_THROW(document.SaveAs(dir.File("m.txt")), EUnsupportedFileFormat);
  EXPECT_THROW(document.SaveAs(dir.File("m.csv")), EUnsupportedFileFormat);
  EXPECT_FALSE(document.LoadedFromFile());

  // The native .map format keeps both parts, and saving to it clears the changed state.
  document.SaveAs(dir.File("m.map"));
  EXPECT_FALSE(document.IsChanged());
  TMapDocument reopened;
  // Load reads into a default document, and the reopened map keeps imaginary part 2.
  reopened.Load(dir.File("m.map"));
  EXPECT_EQ(reopened.Map().ElementAt(1, 0).im, 2);
  EXPECT_EQ(reopened.Representation().part, kPartAmplitude);  // complex: the initial plane

  TMapDocument real(RealMap(3, 1, {0, 50, 100}), Plain(), "r");
  // A real map goes to PNG as 16-bit grey, with its automatic range 0 to 100 spread over the whole
  // 16-bit scale.
  real.SaveAs(dir.File("r.png"));
  TLinearBitmap sixteen;
  sixteen.LoadFromFile(dir.File("r.png"));
  ASSERT_EQ(sixteen.PixelFormat(), TPixelFormat::Gray16);
  // Gray16 rows hold one 16-bit sample per pixel, read here through a reinterpret cast.
  const auto* levels = reinterpret_cast<const uint16_t*>(sixteen.Row(0));
  EXPECT_EQ(levels[0], 0);
  EXPECT_EQ(levels[1], 32768);  // 65535 / 2 rounded to even
  EXPECT_EQ(levels[2], 65535);

  // A 16-bit grey image opens as a real map of its samples.
  TMapDocument gray;
  // The samples become real parts exactly as stored, with no scaling back to the 0 to 100 range.
  gray.TakeGray16(sixteen, dir.File("r.png"));
  EXPECT_EQ(RealParts(gray.Map()), (std::vector<double>{0, 32768, 65535}));
  EXPECT_EQ(gray.Representation().part, kPartReal);
  EXPECT_TRUE(gray.LoadedFromFile());
}

TEST(MapDocument, AFailedLoadLeavesTheDocumentAsItWas) {
  testing::TempDir dir;
  // Rows of unequal length, three values and then two, make this text unreadable as a map.
  testing::WriteFileText(dir.File("bad.txt"), "1 2 3\n4 5\n");
  // A .map file of only four bytes, so reading it fails partway.
  testing::WriteFileText(dir.File("cut.map"), "MAP\x01");
  TMapDocument document(RealMap(2, 1, {7, 8}), Plain(), "keep");
  EXPECT_THROW(document.Load(dir.File("bad.txt")), EUnsupportedFileFormat);
  EXPECT_THROW(document.Load(dir.File("cut.map")), Exception);
  // Neither failure touched the map or the file name.
  EXPECT_EQ(RealParts(document.Map()), (std::vector<double>{7, 8}));
  EXPECT_EQ(document.FileName(), "keep");
  // Numbers may be separated by spaces, commas or semicolons; two rows of three give a 3 x 2 map.
  testing::WriteFileText(dir.File("good.csv"), "1 2 3\n4,5;6\n");
  document.Load(dir.File("good.csv"));
  EXPECT_EQ(RealParts(document.Map()), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  EXPECT_FALSE(document.IsChanged());
}

TEST(MapClipboard, CarriesTheSelectedRectangleAndRefusesBrokenPayloads) {
  TComplexMap map = RealMap(3, 2, {1, 2, 3, 4, 5, 6});
  map.Elements()[4].im = -1;
  TComplexMap pasted;
  // An empty selection rectangle copies the whole map, imaginary parts included.
  const std::vector<uint8_t> all = EncodeMapClipboard(map, TSelectionRect{});
  DecodeMapClipboard(all.data(), all.size(), pasted);
  EXPECT_EQ(RealParts(pasted), RealParts(map));
  EXPECT_EQ(pasted.ElementAt(1, 1).im, -1);

  // Right is 5 on a map 3 wide, so the copy is clipped to columns 1 and 2 of rows 0 and 1, both
  // ends included.
  const std::vector<uint8_t> part = EncodeMapClipboard(map, TSelectionRect{1, 0, 5, 1});  // clipped at the right
  DecodeMapClipboard(part.data(), part.size(), pasted);
  EXPECT_EQ(pasted.Width(), 2);
  EXPECT_EQ(RealParts(pasted), (std::vector<double>{2, 3, 5, 6}));

  // Half the payload makes decoding throw, and the target must stay as it was.
  const std::vector<uint8_t> cut(all.begin(), all.begin() + long(all.size() / 2));
  EXPECT_THROW(DecodeMapClipboard(cut.data(), cut.size(), pasted), Exception);
  EXPECT_EQ(pasted.Width(), 2);  // unchanged
}

TEST(MapCommands, FourierThereAndBackRestoresThePaddedMap) {
  std::vector<double> values;
  // The 18 elements take the values (37 i) mod 256.
  for (int i = 0; i < 6 * 3; ++i) values.push_back((i * 37) % 256);
  TMapDocument document(RealMap(6, 3, values), Plain(), "m");
  TScriptedMapUi ui;
  // The 6 x 3 map is padded with zeros to 8 x 4, the next powers of two, before the transform.
  ASSERT_TRUE(RunMapCommand(document, TCommandId::FourierTransform, ui).changed);
  EXPECT_EQ(document.Map().Width(), 8);
  EXPECT_EQ(document.Map().Height(), 4);
  EXPECT_EQ(document.Representation().content, TMapContent::FourierSpectrum);
  // The spectrum takes the Fourier amplitude default range, whose top is 0.4.
  EXPECT_EQ(document.Representation().rangeMax, 0.4);
  ASSERT_TRUE(RunMapCommand(document, TCommandId::InverseFourierTransform, ui).changed);
  EXPECT_EQ(document.Representation().content, TMapContent::Plain);
  EXPECT_EQ(document.Representation().rangeMax, 255);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 8; ++x) {
      // The padding comes back as zeros and the original samples come back within 1e-9.
      const double expected = x < 6 && y < 3 ? values[size_t(y * 6 + x)] : 0;
      EXPECT_NEAR(document.Map().ElementAt(x, y).re, expected, 1e-9);
      EXPECT_NEAR(document.Map().ElementAt(x, y).im, 0, 1e-9);
    }
  EXPECT_EQ(document.ChangeCount(), 3);  // made + two transforms
  // Each undo steps back over one transform: first to the spectrum, then to the original 6 x 3
  // map.
  document.Undo();
  EXPECT_EQ(document.Representation().content, TMapContent::FourierSpectrum);
  document.Undo();
  EXPECT_EQ(RealParts(document.Map()), values);
  EXPECT_FALSE(document.CanUndo());
}

TEST(MapCommands, TurnsAndMirrorsFollowTheirPixelFormulas) {
  // 3 x 2 map, element (x, y) = 10 y + x.
  const std::vector<double> source{0, 1, 2, 10, 11, 12};
  // Reads the source as P(x, y) for a map 3 wide.
  const auto at = [&](int x, int y) { return source[size_t(y * 3 + x)]; };
  // Each case gives the size after the command and the source element expected at (x, y); N is the
  // source's last row index, 1.
  struct Case {
    TCommandId command;
    int32_t width, height;
    std::function<double(int, int)> expected;
  } cases[] = {
      {TCommandId::Rotate, 2, 3, [&](int x, int y) { return at(y, 1 - x); }},  // P(y, N-x), N = 1
      {TCommandId::RotateLeft, 2, 3, [&](int x, int y) { return at(2 - y, x); }},
      {TCommandId::Rotate180, 3, 2, [&](int x, int y) { return at(2 - x, 1 - y); }},
      {TCommandId::Flip, 3, 2, [&](int x, int y) { return at(x, 1 - y); }},
      {TCommandId::Mirror, 3, 2, [&](int x, int y) { return at(2 - x, y); }},
  };
  for (const Case& c : cases) {
    // A fresh map for each case, so every command acts on the same source.
    TMapDocument document(RealMap(3, 2, source), Plain(), "m");
    TScriptedMapUi ui;
    RunMapCommand(document, c.command, ui);
    ASSERT_EQ(document.Map().Width(), c.width);
    ASSERT_EQ(document.Map().Height(), c.height);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        EXPECT_EQ(document.Map().ElementAt(x, y).re, c.expected(x, y)) << int(c.command) << " at " << x << "," << y;
  }
}

TEST(MapCommands, RealPartCommandsAskBeforeDroppingTheImaginaryPart) {
  // Element (1,1) gets imaginary part 1, which a real-part command would drop.
  TComplexMap complex = RealMap(2, 2, {1, 2, 3, 4});
  complex.Elements()[3].im = 1;
  TMapDocument document(std::move(complex), Plain(kPartAmplitude), "m");
  TScriptedMapUi ui;
  ui.answer = false;
  // Sharpen works on the real part only, so it asks once; answering No leaves the map, the undo
  // list and the change count as they were.
  EXPECT_FALSE(RunMapCommand(document, TCommandId::Sharpen, ui).changed);
  EXPECT_EQ(ui.questions, 1);
  EXPECT_EQ(document.Map().ElementAt(1, 1).im, 1);
  EXPECT_FALSE(document.CanUndo());
  EXPECT_EQ(document.ChangeCount(), 1);

  ui.answer = true;
  ui.repeatX = 2;
  ui.repeatY = 1;
  // With Yes, a 2 x 1 Repeat puts two copies side by side, so a row 1 2 becomes 1 2 1 2; the
  // imaginary part is dropped and the view switches to the real part.
  EXPECT_TRUE(RunMapCommand(document, TCommandId::Repeat, ui).changed);
  EXPECT_EQ(RealParts(document.Map()), (std::vector<double>{1, 2, 1, 2, 3, 4, 3, 4}));
  EXPECT_TRUE(document.Map().IsReal());
  EXPECT_EQ(document.Representation().part, kPartReal);
  EXPECT_EQ(document.UndoName(), "Repeat");
}

TEST(MapCommands, FiltersKeepFlatMapsAndResizeScalesBothSides) {
  TScriptedMapUi ui;
  // Each filter must turn a constant map into the same constant, within rounding.
  for (TCommandId command : {TCommandId::Sharpen, TCommandId::Smooth, TCommandId::MedianFilter}) {
    TMapDocument document(RealMap(4, 3, std::vector<double>(12, 7.25)), Plain(), "m");
    RunMapCommand(document, command, ui);
    for (double value : RealParts(document.Map())) EXPECT_NEAR(value, 7.25, 1e-12) << int(command);
  }
  // The 3 x 3 median removes a single outlier of 90 among ones.
  TMapDocument outlier(RealMap(3, 3, {1, 1, 1, 1, 90, 1, 1, 1, 1}), Plain(), "m");
  RunMapCommand(outlier, TCommandId::MedianFilter, ui);
  EXPECT_EQ(outlier.Map().ElementAt(1, 1).re, 1);

  TMapDocument document(RealMap(4, 4, std::vector<double>(16, 3)), Plain(), "m");
  // 250 percent of 4 gives 10 on each side.
  ui.integer = 250;
  RunMapCommand(document, TCommandId::Resize, ui);
  EXPECT_EQ(document.Map().Width(), 10);
  EXPECT_EQ(document.Map().Height(), 10);
  // A zero answer still leaves at least one element on each side.
  ui.integer = 0;
  RunMapCommand(document, TCommandId::Resize, ui);
  EXPECT_EQ(document.Map().Width(), 1);
  EXPECT_EQ(document.Map().Height(), 1);
  // A cancelled prompt changes nothing and leaves no undo step behind.
  ui.answer = false;
  // The change count before the cancelled Smooth, which must stay as it is.
  const int32_t changes = document.ChangeCount();
  EXPECT_FALSE(RunMapCommand(document, TCommandId::Smooth, ui).changed);
  EXPECT_EQ(document.ChangeCount(), changes);
  EXPECT_EQ(document.UndoName(), "Resize");
}

TEST(MapCommands, UserFilterCorrelatesWithTheChosenMatrixFile) {
  testing::TempDir dir;
  testing::WriteFileText(dir.File("shift.txt"), "0 0 1\n");  // reads the right neighbour
  TMapDocument document(RealMap(3, 1, {1, 2, 3}), Plain(), "m");
  TScriptedMapUi ui;
  ui.matrixFile = dir.File("shift.txt");
  // Correlating with 0 0 1 takes each element's right neighbour, so 1 and 2 become 2 and 3.
  RunMapCommand(document, TCommandId::UserDefinedFilter, ui);
  EXPECT_EQ(RealParts(document.Map()), (std::vector<double>{2, 3, 3}));  // the edge sample repeats
  ui.matrixFile = dir.File("missing.txt");
  // A missing matrix file throws and leaves both the map and the last undo step as they were.
  EXPECT_ANY_THROW(RunMapCommand(document, TCommandId::UserDefinedFilter, ui));
  EXPECT_EQ(RealParts(document.Map()), (std::vector<double>{2, 3, 3}));
  EXPECT_EQ(document.UndoName(), "User defined filter");
}

TEST(MapCommands, UpdateWithExpressionReadsTheOldValuesAndFailsWithoutAChange) {
  TMapDocument document(RealMap(3, 2, {1, 2, 3, 4, 5, 6}), Plain(), "m");
  TScriptedMapUi ui;
  // p plus the right neighbour, clamped at the edge, as the map was before the update.
  ui.expression = "p + P(x+1, y) + Width*10";
  EXPECT_TRUE(RunMapCommand(document, TCommandId::UpdateWithExpression, ui).changed);
  // Width is 3, so Width*10 adds 30 to every element; at x = 2 the neighbour is clamped to the
  // element itself, giving 3 + 3 + 30.
  const double expected[] = {1 + 2 + 30, 2 + 3 + 30, 3 + 3 + 30, 4 + 5 + 30, 5 + 6 + 30, 6 + 6 + 30};
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(document.Map().Elements()[i].re, expected[i]) << i;
  EXPECT_EQ(document.UndoName(), "Update with expression");

  const auto changes = document.ChangeCount();
  // A malformed expression throws, and the map, the change count and the undo list stay as they
  // were.
  ui.expression = "p +* 2";
  EXPECT_THROW(RunMapCommand(document, TCommandId::UpdateWithExpression, ui), Exception);
  EXPECT_EQ(document.Map().Elements()[0].re, 33);  // unchanged, and no second undo step
  EXPECT_EQ(document.ChangeCount(), changes);
  // The single undo step brings back the original values.
  document.Undo();
  EXPECT_EQ(document.Map().Elements()[0].re, 1);
  EXPECT_FALSE(document.CanUndo());
}

TEST(MapCommands, ImagesBecomeMapsAndOtherCommandsAreRefused) {
  TLinearBitmap image(100, 60, TPixelFormat::Bgr24);
  for (int32_t y = 0; y < 60; ++y)
    for (int32_t x = 0; x < 100; ++x) {
      uint8_t* p = image.Row(y) + 3 * x;
      p[0] = 60, p[1] = 120, p[2] = 180;  // grey (2 x 180 + 3 x 120 + 60) / 6 = 130
    }
  TScriptedMapUi ui;
  // A colour image becomes a map of its grey levels, padded from 100 x 60 to 128 x 64 and then
  // transformed.
  std::optional<TMapDocument> spectrum = MapDocumentFromImage(TCommandId::FourierTransform, image, "photo", ui);
  ASSERT_TRUE(spectrum);
  EXPECT_EQ(spectrum->Map().Width(), 128);
  EXPECT_EQ(spectrum->Map().Height(), 64);
  // The mean, 130 over 6000 of 8192 elements, lies at the centre.
  EXPECT_NEAR(spectrum->Map().ElementAt(64, 32).re, 130.0 * 6000 / 8192, 1e-9);
  EXPECT_EQ(spectrum->Description(), "Fourier transform. Amplitude, linear representation");
  EXPECT_EQ(spectrum->FileName(), "photo");

  ui.answer = false;
  // When the answer is No, StatisticsMap yields no document instead of throwing.
  EXPECT_FALSE(MapDocumentFromImage(TCommandId::StatisticsMap, image, "photo", ui));
  // Invert has no map form, whether started from an image or run on a map, and it throws in both
  // cases.
  EXPECT_THROW(MapDocumentFromImage(TCommandId::Invert, image, "photo", ui), Exception);
  EXPECT_THROW(RunMapCommand(*spectrum, TCommandId::Invert, ui), Exception);

  // ConvertToGrayscale returns an image instead of changing the map, and that image carries the
  // view's pixel values.
  const TMapCommandResult gray = RunMapCommand(*spectrum, TCommandId::ConvertToGrayscale, ui);
  ASSERT_TRUE(gray.image);
  EXPECT_EQ(gray.image->Width(), 128);
  EXPECT_EQ(gray.image->Row(32)[64], spectrum->View().Row(32)[64]);
}

}  // namespace
}  // namespace pixtrel
