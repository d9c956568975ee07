// The spatial filter dialog's rules without widgets: presets fill the grid, the grid is read with
// its errors and the automatic divisor, files round-trip, colour planes split, committed passes
// reach the command, and the frequency response is the spectrum of the kernel.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <fstream>
#include <numbers>

#include "app/operations/catalogue/CommandId.h"
#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/dialogs/SpatialFilterDialogModel.h"
#include "app/operations/handlers/FilterPassHandOver.h"
#include "app/operations/preview/HandlerPreview.h"
#include "base/Exceptions.h"
#include "image/LinearBitmap.h"
#include "support/ErrorMessage.h"
#include "support/RandomImages.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

constexpr int32_t kSide = TFilterSpec::kSide;

// The grid as the dialog's cells hold it, row by row.
std::vector<std::vector<std::string>> Cells(const TSpatialFilterDialogModel& model) {
  std::vector<std::vector<std::string>> cells(kSide);
  for (int32_t row = 0; row < kSide; ++row)
    for (int32_t column = 0; column < kSide; ++column) cells[row].push_back(model.CellText(column, row));
  return cells;
}

TFilterGridTexts Texts(const std::vector<std::vector<int32_t>>& rows) {
  TFilterGridTexts texts;
  for (int32_t row = 0; row < kSide; ++row)
    for (int32_t column = 0; column < kSide; ++column) texts[row * kSide + column] = std::to_string(rows[row][column]);
  return texts;
}

TFilterGridTexts Zeros() { return Texts(std::vector<std::vector<int32_t>>(kSide, std::vector<int32_t>(kSide, 0))); }

struct PresetCase {
  int32_t index;
  std::string text;  // the filter edit's text after selecting ("" = the preset's own start)
  int32_t dx, dy, expected;
  double divisor;
  int32_t offset;
  bool autoDivisor;
  std::string label;
};

TEST(SpatialFilterDialogModel, PresetsFillTheGrid) {
  const PresetCase cases[] = {
      {0, "", 0, 0, 1, 1, 0, true, "f(x,y) ="},
      {1, "5", 2, -2, 1, 25, 0, false, "Filter size (2-7):"},
      {1, "4", 1, 1, 1, 16, 0, false, "Filter size (2-7):"},  // even: -2 ... 1
      {2, "", 0, 0, 16, 8, 0, false, ""},
      {3, "", 0, 0, 1700, 900, 0, false, "HighB = A·Original - Lowpass\n\nA (1-10):"},
      {4, "", 0, 0, 8, 9, 127, false, "Filter size (2-7):"},
      {5, "", 1, 1, -1, 1, 127, false, ""},
      {6, "5", 2, 2, 2, 15, 127, false, "Filter size (3-7):"},
      {7, "", -1, -1, -1, 1, 127, false, ""},
      {7, "", 0, 1, 2, 1, 127, false, ""},
      {8, "", 3, 3, 1227, 66757, 127, false, ""},
      {9, "", 0, 0, 20, 0 /* the sum */, 0, true, "f(x,y) ="},
  };
  for (const PresetCase& c : cases) {
    SCOPED_TRACE(c.index);
    TSpatialFilterDialogModel model;
    model.SelectPreset(c.index);
    if (!c.text.empty()) {
      ASSERT_EQ(model.SetFilterText(c.text), "");
    }
    EXPECT_EQ(model.CellText(c.dx + 3, c.dy + 3), std::to_string(c.expected));
    EXPECT_EQ(model.Offset(), c.offset);
    EXPECT_EQ(model.AutoDivisor(), c.autoDivisor);
    EXPECT_EQ(model.FilterLabel(), c.label);
    EXPECT_EQ(model.FilterEditVisible(), !c.label.empty());
    EXPECT_EQ(model.Divisor(), c.divisor != 0 ? c.divisor : double(CoefficientSum(model.Spec())));
  }
  // "Gauss smooth": e^(-(x^2+y^2)/4)*20 rounded; (1, 0) gives 15.576 -> 16, (3, 3) 0.222 -> 0.
  TSpatialFilterDialogModel gauss;
  gauss.SelectPreset(9);
  EXPECT_EQ(gauss.CellText(4, 3), "16");
  EXPECT_EQ(gauss.CellText(6, 6), "0");
  EXPECT_EQ(gauss.DivisorHint(), "Applied filter sum: " + std::to_string(CoefficientSum(gauss.Spec())));
}

TEST(SpatialFilterDialogModel, BadFilterTextLeavesTheGrid) {
  TSpatialFilterDialogModel model;
  model.SelectPreset(1);  // "Smooth", size 3
  const auto before = Cells(model);
  EXPECT_EQ(model.SetFilterText("8"), "Filter size must be 2 ... 7");
  EXPECT_NE(model.SetFilterText("3x"), "");
  EXPECT_EQ(Cells(model), before);
  EXPECT_EQ(model.FilterText(), "3");

  model.SelectPreset(0);
  ASSERT_EQ(model.SetFilterText("x"), "");  // a user expression: column dx holds dx
  EXPECT_EQ(model.CellText(0, 5), "-3");
  const auto user = Cells(model);
  EXPECT_NE(model.SetFilterText("x+"), "");
  EXPECT_NE(model.SetFilterText("1/0*x"), "");
  EXPECT_EQ(Cells(model), user);
  EXPECT_THROW(model.SelectPreset(10), Exception);
}

TEST(SpatialFilterDialogModel, ReadingTheGrid) {
  TSpatialFilterDialogModel model;
  model.SelectPreset(4);  // "Highpass": sum 0, auto divisor off, divisor 9
  TFilterGridTexts texts = Zeros();
  texts[2 * kSide + 5] = "12x";
  const std::optional<TFilterGridError> error = model.ReadGrid(texts);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Column, 5);
  EXPECT_EQ(error->Row, 2);
  EXPECT_EQ(error->Message, "'12x' is not a valid integer value");
  EXPECT_EQ(model.CellText(3, 3), "8");  // nothing taken
  texts[2 * kSide + 5] = "4294967296";   // beyond 32 bits
  EXPECT_TRUE(model.ReadGrid(texts).has_value());

  // "Auto set divisor" with coefficient sum 0 gives 1; a positive sum becomes the divisor.
  model.SetAutoDivisor(true);
  TFilterGridTexts highpass = Zeros();
  highpass[3 * kSide + 3] = "8";
  for (int32_t i : {2 * kSide + 2, 2 * kSide + 3, 2 * kSide + 4, 3 * kSide + 2, 3 * kSide + 4, 4 * kSide + 2,
                    4 * kSide + 3, 4 * kSide + 4})
    highpass[i] = "-1";
  EXPECT_FALSE(model.ReadGrid(highpass).has_value());
  EXPECT_EQ(model.Divisor(), 1);
  EXPECT_EQ(model.DivisorHint(), "Applied filter sum: 0");
  highpass[0] = "3";
  EXPECT_FALSE(model.ReadGrid(highpass).has_value());
  EXPECT_EQ(model.Divisor(), 3);
  EXPECT_EQ(model.CellText(0, 0), "3");
  // Without it the divisor stays as set.
  model.SetAutoDivisor(false);
  model.SetDivisor(2.5);
  EXPECT_FALSE(model.ReadGrid(highpass).has_value());
  EXPECT_EQ(model.Divisor(), 2.5);
}

TEST(SpatialFilterDialogModel, RotateMovesDxDyToDyMinusDx) {
  TSpatialFilterDialogModel model;
  model.SelectPreset(7);  // Sobel: (-1 -2 -1) above, (1 2 1) below
  model.Rotate90();
  // (dx, dy) = (0, 1) holding 2 moves to (1, 0); (0, -1) holding -2 moves to (-1, 0).
  EXPECT_EQ(model.CellText(4, 3), "2");
  EXPECT_EQ(model.CellText(2, 3), "-2");
  EXPECT_EQ(model.CellText(3, 4), "0");
}

TEST(SpatialFilterDialogModel, PlanesStartFromTheAllSpecAndGiveTheirPasses) {
  TSpatialFilterDialogModel model;
  model.SelectPreset(7);
  ASSERT_EQ(model.CurrentPasses().size(), 1u);
  EXPECT_EQ(model.CurrentPasses()[0].Channel, 3);
  model.SelectPlane(2);
  EXPECT_EQ(model.CellText(3, 4), "2");  // red starts as Sobel
  model.SelectPreset(2);                 // red becomes "Sharpen"
  model.SelectPlane(0);
  EXPECT_EQ(model.CellText(3, 4), "2");  // blue is still Sobel
  const std::vector<TFilterPass> passes = model.CurrentPasses();
  ASSERT_EQ(passes.size(), 3u);
  EXPECT_EQ(passes[1].Spec.Coefficients, passes[0].Spec.Coefficients);
  EXPECT_EQ(passes[2].Spec.At(0, 0), 16);
  EXPECT_EQ(passes[2].Channel, 2);
  // Back to "All" and out again: the planes start from "All" once more.
  model.SelectPlane(3);
  model.SelectPlane(2);
  EXPECT_EQ(model.CellText(3, 3), "0");
}

TEST(SpatialFilterDialogModel, FilesRoundTripThroughTheModel) {
  testing::TempDir dir;
  for (const char* name : {"f.fir", "f.txt"}) {
    SCOPED_TRACE(name);
    TSpatialFilterDialogModel model;
    model.SelectPreset(8);  // "Gauss highpass"
    model.SetDivisor(model.Divisor() * 2.5);
    model.SetOffset(model.Offset());
    model.Save(dir.File(name));
    TSpatialFilterDialogModel loaded;
    ASSERT_TRUE(loaded.AutoDivisor());
    loaded.Load(dir.File(name));
    EXPECT_FALSE(loaded.AutoDivisor());
    if (std::string(name) == "f.fir") {
      EXPECT_EQ(Cells(loaded), Cells(model));
      EXPECT_EQ(loaded.Divisor(), model.Divisor());
      EXPECT_EQ(loaded.Offset(), 127);
    } else {
      // The text keeps coefficient / divisor; read back it is scaled to 10 000 and the offset goes.
      EXPECT_EQ(loaded.Divisor(), 10000);
      EXPECT_EQ(loaded.CellText(0, 0), std::to_string(std::lround(-1227 / (66757 * 2.5) * 10000)));
      EXPECT_EQ(loaded.Offset(), 0);
    }
  }
  std::ofstream(dir.File("wide.txt")) << "1 1 1 1 1 1 1 1\n";
  TSpatialFilterDialogModel model;
  EXPECT_EQ(testing::MessageOf([&] { model.Load(dir.File("wide.txt")); }), "Filter matrix too big");
}

// The spectrum against the direct sum X(k, l) = 1/256 sum x(m, n) e^(+2 pi i (k m + l n) / 16),
// element (k, l) shown at ((k + 8) mod 16, (l + 8) mod 16).
TEST(SpatialFilterDialogModel, FrequencyResponseIsTheKernelsSpectrum) {
  TSpatialFilterDialogModel model;
  std::vector<std::vector<int32_t>> rows(kSide, std::vector<int32_t>(kSide));
  for (int32_t row = 0; row < kSide; ++row)
    for (int32_t column = 0; column < kSide; ++column) rows[row][column] = (row * 7 + column * 3) % 11 - 4;
  model.SetAutoDivisor(false);
  model.SetDivisor(3.5);
  ASSERT_FALSE(model.ReadGrid(Texts(rows)).has_value());
  const TComplexMap spectrum = model.FrequencyResponse();
  ASSERT_EQ(spectrum.Width(), 16);
  ASSERT_EQ(spectrum.Height(), 16);
  double largestError = 0;
  for (int32_t l = 0; l < 16; ++l) {
    for (int32_t k = 0; k < 16; ++k) {
      std::complex<double> sum = 0;
      for (int32_t row = 0; row < kSide; ++row)
        for (int32_t column = 0; column < kSide; ++column) {
          const int32_t m = column + 4, n = row + 4;
          sum += rows[row][column] / 3.5 * std::polar(1.0, 2 * std::numbers::pi * (k * m + l * n) / 16);
        }
      sum /= 256;
      const TComplex got = spectrum.ElementAt((k + 8) % 16, (l + 8) % 16);
      largestError = std::max(largestError, std::abs(std::complex<double>(got.re, got.im) - sum));
    }
  }
  EXPECT_LT(largestError, 1e-14);

  // The picture: the magnitude over its own range. A smoothing kernel is brightest at the centre
  // (zero frequency); at the highest horizontal frequency a 3 x 3 box keeps a third of it.
  model.SelectPreset(1);
  const TLinearBitmap picture = model.FrequencyPicture();
  ASSERT_EQ(picture.PixelFormat(), TPixelFormat::Indexed8);
  ASSERT_EQ(picture.Width(), 16);
  EXPECT_EQ(picture.PixelAddress(8, 8)[0], 255);
  EXPECT_EQ(*std::min_element(picture.Pixels(), picture.Pixels() + picture.Size()), 0);
  EXPECT_NEAR(picture.PixelAddress(0, 8)[0], 255 / 3.0, 4);
}

// Committed passes and the current one, handed to the "User defined filter" command, give the
// image the dialog previewed.
TEST(SpatialFilterDialogModel, HandOverGivesThePreviewedImage) {
  TSpatialFilterDialogModel model;
  model.SelectPreset(1);  // smooth 3 x 3 on all channels
  model.Commit();
  model.SelectPreset(7);
  model.SelectPlane(1);  // then Sobel on blue and green, sharpen on red
  model.SelectPlane(2);
  model.SelectPreset(2);
  std::vector<TFilterPass> passes = model.Committed();
  for (const TFilterPass& pass : model.CurrentPasses()) passes.push_back(pass);
  ASSERT_EQ(passes.size(), 4u);

  const TLinearBitmap original = testing::RandomImage(23, 11, TPixelFormat::Bgr24, 5);
  TLinearBitmap previewed;
  ApplyFilterPasses(passes, original, previewed);

  TLinearBitmap image(original);
  TParameterValues values(CommandRow(TCommandId::UserDefinedFilter).parameters);
  HandOverFilterPasses(passes, image, values);
  TLinearBitmap result;
  RunHandlerOnCopy(TCommandId::UserDefinedFilter, values, image, result);
  ASSERT_EQ(result.Size(), previewed.Size());
  EXPECT_TRUE(std::equal(result.Pixels(), result.Pixels() + result.Size(), previewed.Pixels()));
  EXPECT_FALSE(std::equal(result.Pixels(), result.Pixels() + result.Size(), original.Pixels()));
  EXPECT_EQ(values.Number("color-plane"), 2);
}

}  // namespace
}  // namespace pixtrel
