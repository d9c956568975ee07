#include "app/operations/handlers/ToneHandlers.h"

#include <algorithm>
#include <cmath>

#include "app/operations/handlers/OperationContext.h"
#include "app/operations/handlers/SelectionBounds.h"
#include "base/Arithmetic.h"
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

// Parameter positions of the colour mapper's row (OperationCatalogue.cpp).
enum TColorMapperParameter : size_t {
  kPreset,
  kPlane,
  kBlack,
  kWhite,
  kGamma,
  kBrightness,
  kContrast,
  kThreshold,
  kQuantizationLevels,
  kZeroPoint,
  kPoints,
  kMapFunction,
  kColorRange,
  kFile,
  kTable,
};

// The slot of TPlaneTables that maps every byte, and the luminance.
constexpr size_t kAllPlanesTable = static_cast<size_t>(TColorPlane::All);

bool OneColorPlane(TColorPlane plane) {
  return plane == TColorPlane::Blue || plane == TColorPlane::Green || plane == TColorPlane::Red;
}

}  // namespace

TColorMapperSettings ColorMapperSettingsFrom(const TParameterValues& values) {
  const auto preset = static_cast<TColorMapperPreset>(RoundToInt(values.Number(kPreset)));
  TColorMapperSettings settings = DefaultColorMapperSettings(preset);
  switch (preset) {
    case TColorMapperPreset::Exposure:
      settings.Values = {values.Number(kBlack), values.Number(kWhite), values.Number(kGamma)};
      break;
    case TColorMapperPreset::BrightnessContrast:
      settings.Values = {values.Number(kBrightness), values.Number(kContrast), 0};
      break;
    case TColorMapperPreset::Threshold: settings.Values[0] = values.Number(kThreshold); break;
    case TColorMapperPreset::HistogramEqualization:
    case TColorMapperPreset::Quantizer: settings.Values[0] = values.Number(kQuantizationLevels); break;
    case TColorMapperPreset::ZeroPoint: settings.Values[0] = values.Number(kZeroPoint); break;
    case TColorMapperPreset::DefineCurve:
      settings.Points = ParseControlPoints(values.Text(kPoints));
      std::stable_sort(settings.Points.begin(), settings.Points.end(),
                       [](const TControlPoint& a, const TControlPoint& b) { return a.X < b.X; });
      break;
    case TColorMapperPreset::Expression:
      settings.Expression = values.Text(kMapFunction);
      settings.ColorRange01 = RoundToInt(values.Number(kColorRange)) != 0;
      break;
  }
  return settings;
}

namespace {

// Parameter positions of the colour balance row (OperationCatalogue.cpp).
enum TColorBalanceParameter : size_t {
  kModel,
  kBalancePreset,
  kBlackPoint,
  kWhitePoint,
  kBalanceGamma,
  kBalanceBrightness,
  kBalanceContrast,
  kRow1,
  kRow2,
  kRow3,
  kChannels,
  kBalancePoints,
  kBalanceMapFunction,
  kBalanceColorRange,
  kKeepColor,
};

TColorBalanceSettings BalanceSettingsFromValues(const TParameterValues& values) {
  TColorBalanceSettings settings;
  settings.Model = static_cast<TBalanceModel>(RoundToInt(values.Number(kModel)));
  settings.Preset = static_cast<TBalancePreset>(RoundToInt(values.Number(kBalancePreset)));
  if (!ModelOffersPreset(settings.Model, settings.Preset)) throw Exception("Preset not offered for this color model");
  if (settings.Preset == TBalancePreset::Exposure)
    settings.Rows = {values.Number(kBlackPoint), values.Number(kWhitePoint), values.Number(kBalanceGamma)};
  else if (settings.Preset == TBalancePreset::BrightnessContrast)
    settings.Rows = {values.Number(kBalanceBrightness), values.Number(kBalanceContrast), 0};
  else
    settings.Rows = {values.Number(kRow1), values.Number(kRow2), values.Number(kRow3)};
  settings.Channels = static_cast<uint32_t>(RoundToInt(values.Number(kChannels)));
  if (settings.Preset == TBalancePreset::UserDefined) {
    settings.Points = ParseControlPoints(values.Text(kBalancePoints));
    std::stable_sort(settings.Points.begin(), settings.Points.end(),
                     [](const TControlPoint& a, const TControlPoint& b) { return a.X < b.X; });
  }
  settings.Expression = values.Text(kBalanceMapFunction);
  settings.ColorRange01 = RoundToInt(values.Number(kBalanceColorRange)) != 0;
  return settings;
}

// The bounding rectangle of the document's selection, if it selects any pixel.
std::optional<TPixelRect> SelectedRect(TOperationContext& context) {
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

TColorCurves lastColorCurves = IdentityCurves();

// The three white balance rows of Text ("r,g,b"). A gain below 0 or a row that is not a finite
// number is refused: the rows come from the command line too.
std::array<double, 3> ParseWhiteBalanceRows(std::string_view text) {
  const std::vector<std::string_view> pieces = SplitOn(text, ',');
  std::array<double, 3> rows{};
  bool valid = pieces.size() == rows.size();
  for (size_t i = 0; valid && i < rows.size(); ++i)
    valid = TryStrToFloat(pieces[i], rows[i]) && std::isfinite(rows[i]) && rows[i] >= -255 &&
            rows[i] <= kMaximumWhiteBalanceRow;
  if (!valid) throw Exception("Invalid white balance rows: " + std::string(text));
  return rows;
}

}  // namespace

std::string WhiteBalanceRowsText(const std::array<double, 3>& rows) {
  return FloatToStr(rows[0]) + ',' + FloatToStr(rows[1]) + ',' + FloatToStr(rows[2]);
}

const TColorCurves& LastColorCurves() { return lastColorCurves; }
void SetLastColorCurves(const TColorCurves& curves) { lastColorCurves = curves; }

TLut ColorMapperTableFor(const TParameterValues& values, TColorPlane plane, const THistogram& histogram,
                         int64_t pixelCount) {
  TLut lut;
  if (!values.Text(kTable).empty())
    lut = ParseMapTable(values.Text(kTable));
  else if (!values.Text(kFile).empty())
    NamingFileInErrors(values.Text(kFile), [&] { LoadColorMap(lut, values.Text(kFile)); });
  else
    lut = ColorMapperTable(ColorMapperSettingsFrom(values), histogram, pixelCount, plane == TColorPlane::All ? 3 : 1);
  return lut;
}

TColorPlane ColorMapperPlane(const TLinearBitmap& image, const TParameterValues& values) {
  if (image.PixelFormat() != TPixelFormat::Bgr24) return TColorPlane::All;
  return static_cast<TColorPlane>(RoundToInt(values.Number(kPlane)));
}

TColorMapperTables ColorMapperTablesFor(const TLinearBitmap& image, const TParameterValues& values) {
  TColorMapperTables result;
  result.Plane = ColorMapperPlane(image, values);
  for (TLut& table : result.Tables) IdentityMap(table);
  const size_t slot = OneColorPlane(result.Plane) ? static_cast<size_t>(result.Plane) : kAllPlanesTable;
  const bool givenTable = !values.Text(kFile).empty() || !values.Text(kTable).empty();
  const THistogram histogram = !givenTable ? ColorPlaneHistogram(image, result.Plane) : THistogram{};
  result.Tables[slot] = ColorMapperTableFor(values, result.Plane, histogram, int64_t{image.Width()} * image.Height());
  return result;
}

void ColorMapperHandler(TOperationContext& context) {
  TLinearBitmap& image = context.Image();
  const TColorMapperTables mapping = ColorMapperTablesFor(image, context.Values());
  ApplyColorMapperTables(image, mapping.Plane, mapping.Tables);
  const TPlaneTables& tables = mapping.Tables;
  if (OneColorPlane(mapping.Plane))
    SetLastColorCurves({tables[kChannelRed], tables[kChannelGreen], tables[kChannelBlue]});
  else
    SetLastColorCurves({tables[kAllPlanesTable], tables[kAllPlanesTable], tables[kAllPlanesTable]});
}

void ColorBalanceAndCurvesHandler(TOperationContext& context) {
  const TColorBalanceSettings settings = BalanceSettingsFromValues(context.Values());
  ColorBalance(context.Image(), settings, static_cast<TColor>(RoundToInt(context.Values().Number(kKeepColor))));
}

void AdjustWhiteBalanceHandler(TOperationContext& context) {
  TLinearBitmap& image = context.Image();
  const std::optional<TPixelRect> selected = SelectedRect(context);
  TColorBalanceSettings settings;
  settings.Model = TBalanceModel::RGB;
  settings.Preset = TBalancePreset::Scale;
  const std::string& rows = context.Values().Text(0);
  settings.Rows = rows.empty()
                      ? WhiteBalanceRows(image, selected.value_or(WholeImageRect(image.Width(), image.Height())))
                      : ParseWhiteBalanceRows(rows);
  ColorBalance(image, settings, 0);
}

void AutoColorCorrectionHandler(TOperationContext& context) {
  TLinearBitmap& image = context.Image();
  const bool hasSelection = context.Document() != nullptr && context.Document()->HasSelection();
  const std::optional<TPixelRect> selected = SelectedRect(context);
  if (hasSelection && (!selected || SelectionTooSmallForAnalysis(*selected, image.Width(), image.Height())))
    throw Exception("Selection too small for analysis");
  const auto mode = static_cast<TAutoColorMode>(RoundToInt(context.Values().Number(0)));
  AutoColorCorrection(image, selected ? &*selected : nullptr, mode);
}

TLocalContrastSettings LocalContrastSettingsFrom(const TParameterValues& values) {
  TLocalContrastSettings settings;
  settings.Method = static_cast<TLocalContrastMethod>(RoundToInt(values.Number(0)));
  settings.Contrast = values.Number(1);
  settings.FilterSize = values.Number(2);
  settings.Saturation = values.Number(3);
  settings.LowGamma = RoundToInt(values.Number(4));
  settings.HighGamma = RoundToInt(values.Number(5));
  settings.EdgeStrength = values.Number(6);
  return settings;
}

void IncreaseLocalContrastHandler(TOperationContext& context) {
  const TLinearBitmap original(context.Image());
  TLocalContrastFilter filter(original, SelectedRect(context));
  filter.Apply(LocalContrastSettingsFrom(context.Values()), context.Image());
}

}  // namespace pixtrel
