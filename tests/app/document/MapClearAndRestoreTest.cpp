// The map window's clearing commands, its eraser, and restoration by deconvolution of its real
// part.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app/document/MapCommands.h"
#include "app/document/MapDocument.h"
#include "app/document/MapSelectionClear.h"
#include "app/operations/catalogue/CommandRow.h"
#include "app/operations/catalogue/ParameterValues.h"
#include "base/Exceptions.h"
#include "maps/Matrix.h"
#include "processing/restoration/RestorationFilter.h"
#include "support/ErrorMessage.h"
#include "support/FixtureImages.h"

namespace pixtrel {
namespace {

using testing::MessageOf;

// A 12 x 8 map of ones (imaginary parts 2), shown over 0 ... 1 so that every pixel is 255.
TMapDocument Ones() {
  TComplexMap map(12, 8);
  for (int32_t i = 0; i < map.Count(); ++i) map.Elements()[i] = {1, 2};
  TMapRepresentation representation;
  representation.part = kPartReal;
  representation.SetRange(0, 1);
  return {std::move(map), representation, "ones"};
}

// The cleared elements as '#' (both parts zero, pixel 0) and the others as '.', row by row;
// a cleared element whose pixel was not cleared (or the other way) shows as '?'.
std::string Cleared(const TMapDocument& document) {
  std::string rows;
  for (int32_t y = 0; y < document.Map().Height(); ++y) {
    for (int32_t x = 0; x < document.Map().Width(); ++x) {
      const TComplex value = document.Map().ElementAt(x, y);
      const bool zero = value.re == 0 && value.im == 0;
      const bool black = document.View().Row(y)[x] == 0;
      rows += zero != black ? '?' : zero ? '#' : '.';
    }
    rows += '\n';
  }
  return rows;
}

TEST(MapSelectionClear, RectangleEllipseAndOutside) {
  const TSelectionRect rect{.left = 2, .top = 1, .right = 9, .bottom = 6};
  TMapDocument rectangle = Ones();
  rectangle.SetSelection(rect);
  ClearMapSelection(rectangle);
  EXPECT_EQ(Cleared(rectangle),
            "............\n"
            "..########..\n"
            "..########..\n"
            "..########..\n"
            "..########..\n"
            "..########..\n"
            "..########..\n"
            "............\n");
  EXPECT_EQ(rectangle.UndoName(), "Clear selection");
  EXPECT_EQ(rectangle.ChangeCount(), 2);
  rectangle.Undo();
  EXPECT_EQ(Cleared(rectangle).find('#'), std::string::npos);

  // The ellipse inscribed in the 8 x 6 rectangle: pixel centres within it.
  TMapDocument ellipse = Ones();
  ellipse.SetSelection(rect, kSelectionShapeEllipse);
  ClearMapSelection(ellipse);
  EXPECT_EQ(Cleared(ellipse),
            "............\n"
            "....####....\n"
            "...######...\n"
            "..########..\n"
            "..########..\n"
            "...######...\n"
            "....####....\n"
            "............\n");
  EXPECT_EQ(MessageOf([&] { ClearOutsideMapSelection(ellipse); }), "Not implemented");

  TMapDocument outside = Ones();
  outside.SetSelection(rect);
  ClearOutsideMapSelection(outside);
  EXPECT_EQ(Cleared(outside),
            "############\n"
            "##........##\n"
            "##........##\n"
            "##........##\n"
            "##........##\n"
            "##........##\n"
            "##........##\n"
            "############\n");

  TMapDocument none = Ones();
  ClearMapSelection(none);
  ClearOutsideMapSelection(none);
  EXPECT_EQ(none.ChangeCount(), 1);
  EXPECT_FALSE(none.CanUndo());
}

TEST(MapSelectionClear, TheEraserZeroesADiscOfRadiusFiveClippedToTheMap) {
  TComplexMap map(16, 14);
  for (int32_t i = 0; i < map.Count(); ++i) map.Elements()[i] = {1, 0};
  TMapRepresentation representation;
  representation.part = kPartReal;
  representation.SetRange(0, 1);
  TMapDocument document(std::move(map), representation, "ones");
  StartErasing(document);
  EraseMapAt(document, 6, 6);
  EraseMapAt(document, 15, 0);  // at the corner: only the part inside the map
  // Expected: the discs dx^2 + dy^2 <= 25 drawn with numpy.
  EXPECT_EQ(Cleared(document),
            "..........######\n"
            "......#....#####\n"
            "...#######.#####\n"
            "..##############\n"
            "..#########.####\n"
            "..#########....#\n"
            ".###########....\n"
            "..#########.....\n"
            "..#########.....\n"
            "..#########.....\n"
            "...#######......\n"
            "......#.........\n"
            "................\n"
            "................\n");
  EXPECT_EQ(document.UndoName(), "Eraser");
}

// Answers the restoration dialog with fixed values and keeps the image it was shown.
struct TRestorationAnswer : TMapCommandUi {
  TRestorationSettings settings;
  int32_t iterations = 0;
  bool accept = true;
  TLinearBitmap shown;

  bool AskInteger(std::string_view, std::string_view, int32_t&, int32_t, int32_t) override { return false; }
  bool AskFloat(std::string_view, std::string_view, double&, double, double) override { return false; }
  bool Confirm(std::string_view) override { return true; }
  bool EditParameters(const TCommandRow&, TLinearBitmap& image, TParameterValues& values) override {
    shown = image;
    values.SetNumber("model", static_cast<double>(settings.model));
    values.SetNumber("spread", settings.spread);
    values.SetNumber("iterations", iterations);
    return accept;
  }
  bool ChooseMatrixFile(std::string&) override { return false; }
};

double RmsDifference(const TComplexMap& map, const TMatrix& reference) {
  double squares = 0;
  for (int32_t y = 0; y < map.Height(); ++y)
    for (int32_t x = 0; x < map.Width(); ++x) {
      const double difference = map.ElementAt(x, y).re - reference.ElementAt(x, y);
      squares += difference * difference;
    }
  return std::sqrt(squares / map.Count());
}

// The scene blurred in doubles with the model's own Gaussian filter and scaled far outside the
// byte range: restoring the map's real part brings it closer to the sharp scene.
TEST(MapRestoration, TheRealPartIsRestoredInDoubles) {
  const TRestorationSettings gauss{.model = TRestorationModel::GaussBlur, .spread = 2 * std::numbers::sqrt2};
  TMatrix sharp;
  sharp.Assign(testing::LoadFixtureImage("restoration/scene.png"));
  sharp.Scale(1000.0);
  TMatrix blurred(sharp);
  blurred.Filter(BuildRestorationFilter(gauss).first);
  TComplexMap map;
  map.Assign(blurred);
  TMapRepresentation representation;
  representation.part = kPartAmplitude;
  representation.SetAutomaticRange();
  TMapDocument document(std::move(map), representation, "blurred");
  const double before = RmsDifference(document.Map(), sharp);

  TRestorationAnswer ui;
  ui.settings = gauss;
  ui.iterations = 20;
  ui.accept = false;
  EXPECT_FALSE(RunMapCommand(document, TCommandId::RestorationByDeconvolution, ui).changed);
  EXPECT_EQ(RmsDifference(document.Map(), sharp), before);
  // The dialog previews on the real part shown over its own range.
  ASSERT_EQ(ui.shown.Width(), 128);
  ASSERT_EQ(ui.shown.PixelFormat(), TPixelFormat::Indexed8);
  uint8_t darkest = 255, brightest = 0;
  for (int32_t y = 0; y < 128; ++y)
    for (int32_t x = 0; x < 128; ++x) {
      darkest = std::min(darkest, ui.shown.Row(y)[x]);
      brightest = std::max(brightest, ui.shown.Row(y)[x]);
    }
  EXPECT_EQ(darkest, 0);
  EXPECT_EQ(brightest, 255);

  ui.accept = true;
  EXPECT_TRUE(RunMapCommand(document, TCommandId::RestorationByDeconvolution, ui).changed);
  EXPECT_LT(RmsDifference(document.Map(), sharp), 0.8 * before) << "before " << before;
  EXPECT_EQ(document.Representation().part, kPartReal);
  EXPECT_EQ(document.UndoName(), "Restoration by deconvolution");
}

}  // namespace
}  // namespace pixtrel
