// The widget-free rules of the colour mapper, local contrast and white balance dialogs, and the
// white balance operation's "rows".
#include <gtest/gtest.h>

#include <optional>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/dialogs/ColorBalanceDialogModel.h"
#include "app/operations/dialogs/ColorMapperDialogModel.h"
#include "app/operations/dialogs/LocalContrastDialogModel.h"
#include "app/operations/handlers/OperationContext.h"
#include "app/operations/handlers/ToneHandlers.h"
#include "processing/tone/MapTableText.h"
#include "support/ErrorMessage.h"

namespace pixtrel {
namespace {

TEST(ColorMapperDialogModel, EachPresetShowsItsRows) {
  struct TCase {
    TColorMapperPreset preset;
    std::array<const char*, 3> labels;
    std::array<double, 3> values;
  };
  const TCase cases[] = {
      {TColorMapperPreset::Exposure, {"Black:", "White:", "Gamma:"}, {0, 255, 1}},
      {TColorMapperPreset::BrightnessContrast, {"Brightness:", "Contrast:", ""}, {0, 0, 0}},
      {TColorMapperPreset::Threshold, {"Threshold:", "", ""}, {127, 0, 0}},
      {TColorMapperPreset::HistogramEqualization, {"Quantization levels:", "", ""}, {256, 0, 0}},
      {TColorMapperPreset::Quantizer, {"Quantization levels:", "", ""}, {256, 0, 0}},
      {TColorMapperPreset::ZeroPoint, {"Zero point:", "", ""}, {127, 0, 0}},
      {TColorMapperPreset::DefineCurve, {"Marker location:", "Value:", ""}, {127, 127, 0}},
      {TColorMapperPreset::Expression, {"", "", ""}, {0, 0, 0}},
  };
  TColorMapperDialogModel model(true);
  for (const TCase& c : cases) {
    SCOPED_TRACE(ColorMapperPresetName(c.preset));
    model.SetPreset(c.preset);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(model.Rows()[i].Label, c.labels[i]);
      EXPECT_EQ(model.RowValue(i), c.values[i]);
    }
    EXPECT_EQ(model.Values().Number("preset"), static_cast<int>(c.preset));
  }
}

TEST(ColorMapperDialogModel, PlanesKeepTheirOwnValues) {
  TColorMapperDialogModel model(true);
  model.SetRowValue(0, 30);  // "All"
  model.SetPlane(TColorPlane::Red);
  EXPECT_EQ(model.RowValue(0), 30);  // from "All" to one plane: the planes start from "All"
  model.SetRowValue(0, 900);         // clamped to the row's range
  EXPECT_EQ(model.RowValue(0), 255);
  model.SetRowValue(2, 1.2345);  // "Gamma:" is not rounded, the integer rows are
  model.SetRowValue(1, 200.6);
  EXPECT_EQ(model.RowValue(1), 201);
  model.SetPlane(TColorPlane::Green);
  EXPECT_EQ(model.RowValue(0), 30);
  model.SetPlane(TColorPlane::Red);
  EXPECT_EQ(model.RowValue(0), 255);
  const TParameterValues values = model.Values();
  EXPECT_EQ(values.Number("plane"), static_cast<int>(TColorPlane::Red));
  EXPECT_EQ(values.Number("black"), 255);
  EXPECT_EQ(values.Number("white"), 201);
  EXPECT_DOUBLE_EQ(values.Number("gamma"), 1.2345);

  model.SetPreset(TColorMapperPreset::Exposure);  // a preset starts every plane again
  EXPECT_EQ(model.RowValue(0), 0);

  TColorMapperDialogModel gray(false);
  gray.SetPlane(TColorPlane::Blue);
  EXPECT_EQ(gray.Values().Number("plane"), static_cast<int>(TColorPlane::All));
}

TEST(ColorMapperDialogModel, TheMarkerRowsMoveThePickedPointAndEditsForgetAMapFile) {
  TColorMapperDialogModel model(true);
  model.SetPreset(TColorMapperPreset::DefineCurve);
  EXPECT_EQ(model.Curve().Selected(), 2);
  model.SetRowValue(1, 180);
  model.SetRowValue(0, 150);
  EXPECT_EQ(model.Curve().Points(), (std::vector<TControlPoint>{{0, 0}, {63, 63}, {150, 180}, {192, 192}, {255, 255}}));
  EXPECT_EQ(model.Values().Text("points"), "0,0 63,63 150,180 192,192 255,255");

  model.SetMapFile("/tmp/some.col");
  EXPECT_EQ(model.Values().Text("file"), "/tmp/some.col");
  model.DragCurve(150, 170);
  EXPECT_EQ(model.Values().Text("file"), "");
  model.SetMapFile("/tmp/some.col");
  model.SetExpression("x");
  EXPECT_EQ(model.MapFile(), "");
}

TLut IdentityTable() {
  TLut lut;
  IdentityMap(lut);
  return lut;
}

// The table the values carry as "table"; none when the preset or a file makes it.
std::optional<TLut> CarriedTable(const TColorMapperDialogModel& model) {
  const std::string text = model.Values().Text("table");
  if (text.empty()) return std::nullopt;
  return ParseMapTable(text);
}

TEST(ColorMapperDialogModel, SmoothingAndFreehandDrawingTravelAsTheWholeTable) {
  TColorMapperDialogModel model(true);
  model.SetPreset(TColorMapperPreset::Threshold);
  TLut step;
  ThresholdMap(step, 127);
  model.SetMapFile("/tmp/some.col");
  model.Smooth(step);
  ASSERT_TRUE(CarriedTable(model));
  EXPECT_EQ((*CarriedTable(model))[128], 207);  // in place, left to right
  EXPECT_EQ(model.MapFile(), "");               // the edited table replaces the file
  model.SetRowValue(0, 100);                    // a value of the preset: the preset rules again
  EXPECT_FALSE(model.TableEdited());
  EXPECT_FALSE(CarriedTable(model));

  // Without markers a press sets one entry and drags draw segments from the last position.
  model.SetPreset(TColorMapperPreset::Exposure);
  model.PressMap(IdentityTable(), 10, 200);
  model.DragMap(20, 100);
  TLut drawn = *CarriedTable(model);
  EXPECT_EQ((std::array<int, 4>{drawn[9], drawn[10], drawn[15], drawn[21]}), (std::array<int, 4>{9, 200, 150, 21}));
  model.DragMap(5, 0);  // back over what was drawn
  drawn = *CarriedTable(model);
  EXPECT_EQ((std::array<int, 4>{drawn[5], drawn[11], drawn[20], drawn[4]}), (std::array<int, 4>{0, 40, 100, 4}));
  EXPECT_TRUE(model.MarkerPoints().empty());

  // Each plane keeps its own drawing; leaving "All" hands its table to the colour planes.
  model.SetPlane(TColorPlane::Red);
  EXPECT_EQ(CarriedTable(model), drawn);
  model.SetPlane(TColorPlane::Green);
  model.PressMap(drawn, 0, 255);
  model.SetPlane(TColorPlane::Red);
  EXPECT_EQ((*CarriedTable(model))[0], 0);
}

TEST(ColorMapperDialogModel, BrightnessContrastMarkersAreDraggedAndTheTableFollows) {
  TColorMapperDialogModel model(false);
  model.SetPreset(TColorMapperPreset::BrightnessContrast);
  model.SetRowValue(0, 40);  // brightness: the curve starts left of the table
  const auto start = BrightnessContrastPoints(40, 0);
  ASSERT_EQ(model.MarkerPoints(), std::vector<TControlPoint>(start.begin(), start.end()));
  ASSERT_EQ(start[0].X, -40);
  EXPECT_FALSE(CarriedTable(model));

  // The middle marker (87, 127) picked and dragged up; the end markers keep their places.
  model.PressMap(IdentityTable(), 90, 125);
  model.DragMap(90, 180);
  const std::vector<TControlPoint> moved = model.MarkerPoints();
  ASSERT_EQ(moved.size(), 5u);
  EXPECT_EQ(moved[2], (TControlPoint{90, 180}));
  EXPECT_EQ(moved.front(), start[0]);
  EXPECT_EQ(moved.back(), start[4]);
  const TLut table = *CarriedTable(model);
  EXPECT_EQ(table[90], 180);
  TLut expected = IdentityTable();
  CurveMap(expected, moved);
  EXPECT_EQ(table, expected);
  model.DeleteMarker();  // five markers: none goes
  EXPECT_EQ(model.MarkerPoints().size(), 5u);

  model.SetRowValue(1, 20);  // a row: the markers follow the rows again
  const auto again = BrightnessContrastPoints(40, 20);
  EXPECT_EQ(model.MarkerPoints(), std::vector<TControlPoint>(again.begin(), again.end()));
  EXPECT_FALSE(CarriedTable(model));
}

TEST(ColorMapperDialogModel, PickedColorsSetTheBlackAndWhitePointsAndTheWhiteBalance) {
  const TColor color = MakeColor(150, 120, 60);  // grey level (300 + 360 + 60 + 3) div 6 = 120
  TColorMapperDialogModel model(true);
  model.PickBlackPoint(color);
  EXPECT_EQ(model.RowValue(0), 120);
  model.SetPlane(TColorPlane::Red);
  model.PickWhitePoint(color);
  EXPECT_EQ(model.RowValue(1), 150);
  model.SetPlane(TColorPlane::Blue);
  model.PickBlackPoint(color);
  EXPECT_EQ(model.RowValue(0), 60);

  // White balance: every plane starts again, then "White:" = component / 120 x 255 per plane
  // (blue's 127.5 rounds to even).
  model.AdjustWhiteBalance(color);
  EXPECT_EQ(model.Plane(), TColorPlane::Blue);
  EXPECT_EQ((std::array<double, 2>{model.RowValue(0), model.RowValue(1)}), (std::array<double, 2>{0, 128}));
  model.SetPlane(TColorPlane::Green);
  EXPECT_EQ(model.RowValue(1), 255);
  model.SetPlane(TColorPlane::Red);
  EXPECT_EQ(model.RowValue(1), 319);
  EXPECT_EQ(model.Values().Number("white"), 319);

  model.SetPreset(TColorMapperPreset::Threshold);  // only "Exposure" takes picked points
  model.PickBlackPoint(color);
  EXPECT_EQ(model.RowValue(0), 127);
  TColorMapperDialogModel gray(false);  // no planes to balance
  gray.AdjustWhiteBalance(color);
  EXPECT_EQ(gray.RowValue(1), 255);
}

TEST(ColorMapperDialogModel, AutomaticSettingsFromTheHistogram) {
  THistogram histogram;  // 10000 pixels at 50 and 30000 at 200
  histogram.Bins[50] = 10000;
  histogram.Bins[200] = 30000;
  histogram.Total = 40000;
  TColorMapperDialogModel model(false);
  model.SetRowValue(2, 3);
  model.AutoThreshold(histogram);  // not the preset: nothing
  model.AutoBlackWhite(histogram);
  EXPECT_EQ((std::array<double, 3>{model.RowValue(0), model.RowValue(1), model.RowValue(2)}),
            (std::array<double, 3>{50, 200, 1}));
  model.SetPreset(TColorMapperPreset::ZeroPoint);
  model.AutoZeroPoint(histogram);
  EXPECT_EQ(model.RowValue(0), 200);
  model.SetPreset(TColorMapperPreset::Threshold);
  model.AutoThreshold(histogram);
  EXPECT_GE(model.RowValue(0), 50);
  EXPECT_LT(model.RowValue(0), 200);
}

TEST(LocalContrastDialogModel, EachMethodUsesItsControls) {
  using C = TLocalContrastControls;
  // rect hint, gamma group, edge strength, saturation
  EXPECT_EQ(LocalContrastControls(0, true), (C{false, true, false, false}));
  EXPECT_EQ(LocalContrastControls(1, true), (C{false, true, true, true}));
  EXPECT_EQ(LocalContrastControls(1, false), (C{false, true, true, false}));
  EXPECT_EQ(LocalContrastControls(2, true), (C{true, false, false, false}));
  EXPECT_EQ(LocalContrastControls(3, true), (C{false, true, false, false}));
  EXPECT_EQ(LocalContrastDialogMethod(0, false), 1);
  EXPECT_EQ(LocalContrastDialogMethod(0, true), 0);
  EXPECT_EQ(LocalContrastDialogMethod(3, false), 3);

  TParameterValues values(CommandRow(TCommandId::IncreaseLocalContrast).parameters);
  // contrast, filter size, saturation, method, low gamma, high gamma, edge strength
  StoreLocalContrastValues({150, 20, 40, 1, 10.4, 30, 5}, values);
  const TLocalContrastSettings settings = LocalContrastSettingsFrom(values);
  EXPECT_EQ(settings, (TLocalContrastSettings{TLocalContrastMethod::HistogramY, 150, 20, 40, 10, 30, 5}));
}

TEST(WhiteBalance, AMeasuredRowBeyondTheRowRangeIsKept) {
  TColorBalanceDialogModel model;
  model.StartWhiteBalance({-95.625, 63.75, 382.5});
  EXPECT_EQ(model.Model(), TBalanceModel::RGB);
  EXPECT_EQ(model.Preset(), TBalancePreset::Scale);
  EXPECT_EQ(model.RowValue(2), 382.5);
  model.SetRowValue(2, 500);  // the edit range grew to hold the measured row, no further
  EXPECT_EQ(model.RowValue(2), 382.5);
  model.SetRowValue(0, -300);
  EXPECT_EQ(model.RowValue(0), -255);
  EXPECT_EQ(WhiteBalanceRowsText({-95.625, 63.75, 382.5}), "-95.625,63.75,382.5");
}

TEST(WhiteBalance, TheOperationRefusesRowsItCannotUse) {
  TLinearBitmap image(4, 4, TPixelFormat::Bgr24);
  std::fill(image.Pixels(), image.Pixels() + image.Size(), uint8_t{100});
  for (const char* rows : {"1,2", "1,2,3,4", "nan,0,0", "0,-256,0", "0,x,0"}) {
    SCOPED_TRACE(rows);
    TParameterValues values(CommandRow(TCommandId::AdjustWhiteBalance).parameters);
    values.Set("rows", rows);
    TOperationContext context(image, 0, values);
    EXPECT_EQ(testing::MessageOf([&] { AdjustWhiteBalanceHandler(context); }),
              std::string("Invalid white balance rows: ") + rows);
  }
  TParameterValues values(CommandRow(TCommandId::AdjustWhiteBalance).parameters);
  values.Set("rows", "0,255,-255");  // gains 1, 2 and 0
  TOperationContext context(image, 0, values);
  AdjustWhiteBalanceHandler(context);
  EXPECT_EQ(image.Row(0)[0], 0);
  EXPECT_EQ(image.Row(0)[1], 200);
  EXPECT_EQ(image.Row(0)[2], 100);
}

}  // namespace
}  // namespace pixtrel
