#pragma once
// Handlers of the tone operations: the colour mapper and the automatic colour correction.
// The GUI dispatcher and pixtrel-cli call the same functions.
#include <array>
#include <string>

#include "processing/tone/ColorMapper.h"
#include "processing/tone/LocalContrast.h"
#include "processing/tone/ToneMaps.h"

namespace pixtrel {

class TLinearBitmap;
class TOperationContext;
class TParameterValues;

// The red, green and blue tables of the last colour mapping that was applied (the colour-curve
// painting tool draws with them); the identity until then. Main thread only.
struct TColorCurves {
  TLut Red, Green, Blue;
};
const TColorCurves& LastColorCurves();
void SetLastColorCurves(const TColorCurves& curves);

// "Color mapper...": one table, from a preset and its parameters, from a colour-map file
// ("file"), or given whole ("table": 256 levels as MapTableText writes them; it wins over the
// file and the preset), applied to the chosen plane ("plane": 0 blue, 1 green, 2 red, 3 all, 4 luminance;
// 8-bit images always map every byte). Its tables become LastColorCurves: the plane's own
// tables when one colour plane was mapped, else the one table for all three.
void ColorMapperHandler(TOperationContext& context);
// The preset settings of the "color-mapper" values.
TColorMapperSettings ColorMapperSettingsFrom(const TParameterValues& values);
// The tables the "color-mapper" values give on Image (its histogram feeds the preset), and the
// plane they map: what the operation applies, and what its dialog previews.
struct TColorMapperTables {
  TColorPlane Plane = TColorPlane::All;
  TPlaneTables Tables;
};
TColorMapperTables ColorMapperTablesFor(const TLinearBitmap& image, const TParameterValues& values);
// The plane the values map on Image ("All" for an image that is not 24-bit).
TColorPlane ColorMapperPlane(const TLinearBitmap& image, const TParameterValues& values);
// The one table of the values for a plane with Histogram (of PixelCount pixels): the given
// table, the colour-map file's, or the preset's.
TLut ColorMapperTableFor(const TParameterValues& values, TColorPlane plane, const THistogram& histogram,
                         int64_t pixelCount);
// "Auto color correction...": levels and gamma found over the selection's bounding rectangle
// (or the whole image), applied to the whole image; "mode" chooses how for 24-bit images
// (0 saturation, 1 RGB split planes, 2 luminance plane). A selection smaller than 3 x 3 is
// refused with "Selection too small for analysis".
void AutoColorCorrectionHandler(TOperationContext& context);

// "Color balance and curves...": the three tables of a preset ("preset" 0..15) in a colour
// model ("model": 0 RGB, 1 CMY, 2 YCbCr, 3 YIQ, 4 Lab, 5 HSI). A preset the model does not
// offer is refused with "Preset not offered for this color model".
void ColorBalanceAndCurvesHandler(TOperationContext& context);
// "Adjust white balance...": the Scale preset in RGB with the given "rows", or, when none are
// given, the rows that make the selection's bounding rectangle (or the whole image) neutral.
// Rows lie in -255 ... kMaximumWhiteBalanceRow: a measured gain may exceed the colour balance
// rows' range (a channel mean of 50 against a grey of 125 needs the row 382.5).
void AdjustWhiteBalanceHandler(TOperationContext& context);
constexpr double kMaximumWhiteBalanceRow = 1e6;
// The rows as the "rows" parameter takes them: "r,g,b", each read back exactly.
std::string WhiteBalanceRowsText(const std::array<double, 3>& rows);

// "Increases local contrast...": "method" (0 "Histogram (RGB)", 1 "Histogram (Y)", 2 "Reduce
// shadows", 3 "Auto gradient") with contrast, filter size, saturation, the two gamma edits and
// the edge strength; "Reduce shadows" keeps the mean brightness of the selection's bounding
// rectangle when there is a selection.
void IncreaseLocalContrastHandler(TOperationContext& context);
// The filter settings of the "increase-local-contrast" values (the dialog previews with them).
TLocalContrastSettings LocalContrastSettingsFrom(const TParameterValues& values);

}  // namespace pixtrel
