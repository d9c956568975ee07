/*
 * Tone commands. The colour mapper builds one lookup table for a plane, taken from table text,
 * from a map file, or computed from settings against the plane's histogram. Colour balance and
 * white balance both go through ColorBalance. Auto correction and local contrast analyse the
 * selection's bounding rectangle. The table the colour mapper last applied is kept in file-level
 * state as three channel curves, which can be read back through LastColorCurves.
 */
#include "app/operations/handlers/ToneHandlers.h"

#include <algorithm>
#include <cmath>

#include "app/operations/handlers/OperationContext.h"
#include "app/operations/handlers/SelectionBounds.h"
#include "base/Exceptions.h"
#include "base/FileNamingErrors.h"
#include "base/TextFormat.h"
#include "processing/tone/AutoColorCorrection.h"
#include "processing/tone/ColorBalance.h"
#include "processing/tone/ColorMapFile.h"
#include "processing/tone/ColorMapper.h"
#include "processing/tone/LocalContrast.h"
#include "processing/tone/MapTableText.h"

namespace pixtrel {

namespace {

// The slot of TPlaneTables that maps every byte, and the luminance.
constexpr size_t kAllPlanesTable = static_cast<size_t>(TColorPlane::All);

// Blue, green and red each have their own table slot; every other plane uses the all-planes slot.
bool OneColorPlane(TColorPlane plane) {
  return plane == TColorPlane::Blue || plane == TColorPlane::Green || plane == TColorPlane::Red;
}

}  // namespace

TColorMapperSettings ColorMapperSettingsFrom(const TParameterValues& values) {
  const auto preset = static_cast<TColorMapperPreset>(values.Integer("preset"));
  // Starts from the preset's defaults and overwrites only the values that preset reads.
  // Brightness-contrast leaves the third value at 0, and histogram equalization shares the
  // quantizer's level count.
  TColorMapperSettings settings = DefaultColorMapperSettings(preset);
  switch (preset) {
    case TColorMapperPreset::Exposure:
      settings.Values = {values.Number("black"), values.Number("white"), values.Number("gamma")};
      break;
    case TColorMapperPreset::BrightnessContrast:
      settings.Values = {values.Number("brightness"), values.Number("contrast"), 0};
      break;
    case TColorMapperPreset::Threshold: settings.Values[0] = values.Number("threshold"); break;
    case TColorMapperPreset::HistogramEqualization:
    case TColorMapperPreset::Quantizer: settings.Values[0] = values.Number("quantization-levels"); break;
    case TColorMapperPreset::ZeroPoint: settings.Values[0] = values.Number("zero-point"); break;
    case TColorMapperPreset::DefineCurve:
      settings.Points = ParseControlPoints(values.Text("points"));
      // A stable sort by X keeps control points with the same X in the order the text gives them.
      std::stable_sort(settings.Points.begin(), settings.Points.end(),
                       [](const TControlPoint& a, const TControlPoint& b) { return a.X < b.X; });
      break;
    case TColorMapperPreset::Expression:
      settings.Expression = values.Text("map-function");
      settings.ColorRange01 = values.Flag("color-range-0-1");
      break;
  }
  return settings;
}

namespace {

TColorBalanceSettings BalanceSettingsFromValues(const TParameterValues& values) {
  TColorBalanceSettings settings;
  settings.Model = static_cast<TBalanceModel>(values.Integer("model"));
  settings.Preset = static_cast<TBalancePreset>(values.Integer("preset"));
  // A model and preset combination that the model does not offer is refused before any row is
  // read.
  if (!ModelOffersPreset(settings.Model, settings.Preset)) throw Exception("Preset not offered for this color model");
  if (settings.Preset == TBalancePreset::Exposure)
    settings.Rows = {values.Number("black-point"), values.Number("white-point"), values.Number("gamma")};
  else if (settings.Preset == TBalancePreset::BrightnessContrast)
    settings.Rows = {values.Number("brightness"), values.Number("contrast"), 0};
  else
    settings.Rows = {values.Number("row-1"), values.Number("row-2"), values.Number("row-3")};
  settings.Channels = static_cast<uint32_t>(values.Integer("channels"));
  if (settings.Preset == TBalancePreset::UserDefined) {
    settings.Points = ParseControlPoints(values.Text("points"));
    std::stable_sort(settings.Points.begin(), settings.Points.end(),
                     [](const TControlPoint& a, const TControlPoint& b) { return a.X < b.X; });
  }
  // These two are read whatever the preset.
  settings.Expression = values.Text("map-function");
  settings.ColorRange01 = values.Flag("color-range-0-1");
  return settings;
}

// The bounding rectangle of the document's selection, if it selects any pixel.
std::optional<TPixelRect> SelectedRect(TOperationContext& context) {
  // Without a document the result is empty, as it is for a document without a selection.
  if (context.Document() == nullptr) return std::nullopt;
  return SelectionPixelRect(*context.Document());
}

TColorCurves IdentityCurves() {
  TColorCurves curves;
  IdentityMap(curves.Red);
  IdentityMap(curves.Green);
  IdentityMap(curves.Blue);
  return curves;
}

// File-level state shared by ColorMapperHandler, which writes it after each mapping, and by
// LastColorCurves and SetLastColorCurves. It holds identity curves until a mapping runs.
TColorCurves lastColorCurves = IdentityCurves();

// The three white balance rows of Text ("r,g,b"). A gain below 0 or a row that is not a finite
// number is refused: the rows come from the command line too.
std::array<double, 3> ParseWhiteBalanceRows(std::string_view text) {
  const std::vector<std::string_view> pieces = SplitOn(text, ',');
  std::array<double, 3> rows{};
  // Exactly three comma-separated pieces are required, each a finite number from -255 to
  // kMaximumWhiteBalanceRow; a text such as "1,1", with two pieces, fails.
  bool valid = pieces.size() == rows.size();
  for (size_t i = 0; valid && i < rows.size(); ++i)
    valid = TryStrToFloat(pieces[i], rows[i]) && std::isfinite(rows[i]) && rows[i] >= -255 &&
            rows[i] <= kMaximumWhiteBalanceRow;
  if (!valid) throw Exception("Invalid white balance rows: " + std::string(text));
  return rows;
}

}  // namespace

// Writes the rows in the comma-separated form that ParseWhiteBalanceRows reads.
std::string WhiteBalanceRowsText(const std::array<double, 3>& rows) {
  return FloatToStr(rows[0]) + ',' + FloatToStr(rows[1]) + ',' + FloatToStr(rows[2]);
}

const TColorCurves& LastColorCurves() { return lastColorCurves; }
void SetLastColorCurves(const TColorCurves& curves) { lastColorCurves = curves; }

TLut ColorMapperTableFor(const TParameterValues& values, TColorPlane plane, const THistogram& histogram,
                         int64_t pixelCount) {
  TLut lut;
  // Precedence is table text first, then a map file, then a table computed from the settings. The
  // computed table is told 3 channels for the all-planes case and 1 otherwise.
  if (!values.Text("table").empty())
    lut = ParseMapTable(values.Text("table"));
  else if (!values.Text("file").empty())
    NamingFileInErrors(values.Text("file"), [&] { LoadColorMap(lut, values.Text("file")); });
  else
    lut = ColorMapperTable(ColorMapperSettingsFrom(values), histogram, pixelCount, plane == TColorPlane::All ? 3 : 1);
  return lut;
}

TColorPlane ColorMapperPlane(const TLinearBitmap& image, const TParameterValues& values) {
  // Only Bgr24 images have separate planes; any other format maps every byte, whatever "plane"
  // says.
  if (image.PixelFormat() != TPixelFormat::Bgr24) return TColorPlane::All;
  return static_cast<TColorPlane>(values.Integer("plane"));
}

TColorMapperTables ColorMapperTablesFor(const TLinearBitmap& image, const TParameterValues& values) {
  TColorMapperTables result;
  result.Plane = ColorMapperPlane(image, values);
  // Every slot starts as the identity, so only the chosen slot changes anything.
  for (TLut& table : result.Tables) IdentityMap(table);
  const size_t slot = OneColorPlane(result.Plane) ? static_cast<size_t>(result.Plane) : kAllPlanesTable;
  const bool givenTable = !values.Text("file").empty() || !values.Text("table").empty();
  // A given table or file needs no histogram, so the image is scanned only when the table is
  // computed.
  const THistogram histogram = !givenTable ? ColorPlaneHistogram(image, result.Plane) : THistogram{};
  // The pixel count is formed in 64 bits: 50000 x 50000 is 2.5e9, past the 32-bit range.
  result.Tables[slot] = ColorMapperTableFor(values, result.Plane, histogram, int64_t{image.Width()} * image.Height());
  return result;
}

void ColorMapperHandler(TOperationContext& context) {
  TLinearBitmap& image = context.Image();
  const TColorMapperTables mapping = ColorMapperTablesFor(image, context.Values());
  ApplyColorMapperTables(image, mapping.Plane, mapping.Tables);
  const TPlaneTables& tables = mapping.Tables;
  // A single plane records the three channel tables, two of them identity; any other plane records
  // its one table as all three curves.
  if (OneColorPlane(mapping.Plane))
    SetLastColorCurves({tables[kChannelRed], tables[kChannelGreen], tables[kChannelBlue]});
  else
    SetLastColorCurves({tables[kAllPlanesTable], tables[kAllPlanesTable], tables[kAllPlanesTable]});
}

void ColorBalanceAndCurvesHandler(TOperationContext& context) {
  const TColorBalanceSettings settings = BalanceSettingsFromValues(context.Values());
  ColorBalance(context.Image(), settings, static_cast<TColor>(context.Values().Integer("color")));
}

void AdjustWhiteBalanceHandler(TOperationContext& context) {
  TLinearBitmap& image = context.Image();
  const std::optional<TPixelRect> selected = SelectedRect(context);
  TColorBalanceSettings settings;
  settings.Model = TBalanceModel::RGB;
  settings.Preset = TBalancePreset::Scale;
  const std::string& rows = context.Values().Text("rows");
  // Empty rows text means the rows are computed from the selection's bounding rectangle, or from
  // the whole image; given text must pass ParseWhiteBalanceRows.
  settings.Rows = rows.empty()
                      ? WhiteBalanceRows(image, selected.value_or(WholeImageRect(image.Width(), image.Height())))
                      : ParseWhiteBalanceRows(rows);
  ColorBalance(image, settings, 0);
}

void AutoColorCorrectionHandler(TOperationContext& context) {
  TLinearBitmap& image = context.Image();
  const bool hasSelection = context.Document() != nullptr && context.Document()->HasSelection();
  const std::optional<TPixelRect> selected = SelectedRect(context);
  // A selection that covers no pixel, or whose bounds are too small, is refused rather than
  // replaced by the whole image. Without any selection, a null rectangle is passed.
  if (hasSelection && (!selected || SelectionTooSmallForAnalysis(*selected, image.Width(), image.Height())))
    throw Exception("Selection too small for analysis");
  const auto mode = static_cast<TAutoColorMode>(context.Values().Integer("mode"));
  AutoColorCorrection(image, selected ? &*selected : nullptr, mode);
}

TLocalContrastSettings LocalContrastSettingsFrom(const TParameterValues& values) {
  TLocalContrastSettings settings;
  settings.Method = static_cast<TLocalContrastMethod>(values.Integer("method"));
  settings.Contrast = values.Number("contrast");
  settings.FilterSize = values.Number("filter-size");
  settings.Saturation = values.Number("saturation");
  // The gamma limits are read as integers, unlike the other numeric settings.
  settings.LowGamma = values.Integer("low-gamma");
  settings.HighGamma = values.Integer("high-gamma");
  settings.EdgeStrength = values.Number("edge-detection");
  return settings;
}

void IncreaseLocalContrastHandler(TOperationContext& context) {
  // The filter is built on an unchanged copy, so it reads the original pixels while Apply writes
  // into the context's image.
  const TLinearBitmap original(context.Image());
  TLocalContrastFilter filter(original, SelectedRect(context));
  filter.Apply(LocalContrastSettingsFrom(context.Values()), context.Image());
}

}  // namespace pixtrel
