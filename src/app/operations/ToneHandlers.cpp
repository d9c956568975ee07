/*
 * Runs the colour mapper and automatic colour correction handlers. The colour mapper reads the
 * row's values by position and builds one lookup table, either from a colour-map file or from the
 * preset's settings and the chosen plane's histogram. It applies that table to the plane, leaving
 * the other tables as identity, and stores the resulting red, green and blue curves in a
 * module-wide variable that LastColorCurves returns. Auto colour correction restricts its analysis
 * to the selection's bounds when the document has a selection.
 */
#include "app/operations/ToneHandlers.h"

#include <algorithm>

#include "app/operations/OperationContext.h"
#include "app/operations/SelectionBounds.h"
#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "processing/tone/AutoColorCorrection.h"
#include "processing/tone/ColorMapFile.h"
#include "processing/tone/ColorMapper.h"

namespace pixtrel {

namespace {

// Parameter positions of the colour mapper's row (OperationCatalogue.cpp).
enum TColorMapperParameter : size_t {
  // Each name's value is the index passed to Number or Text, so moving one entry shifts every
  // later index. kPoints, kMapFunction and kFile are read as text, the others as numbers.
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
};

TColorMapperSettings SettingsFromValues(const TParameterValues& values) {
  const auto preset = static_cast<TColorMapperPreset>(RoundToInt(values.Number(kPreset)));
  // Starts from the preset's defaults and overrides only the fields that preset uses; Brightness
  // and contrast sets its third value to 0.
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
    // Histogram equalization and Quantizer both take the quantization levels value.
    case TColorMapperPreset::Quantizer: settings.Values[0] = values.Number(kQuantizationLevels); break;
    case TColorMapperPreset::ZeroPoint: settings.Values[0] = values.Number(kZeroPoint); break;
    case TColorMapperPreset::DefineCurve:
      settings.Points = ParseControlPoints(values.Text(kPoints));
      // A stable sort keeps points with equal X in the order they were written.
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

TColorCurves IdentityCurves() {
  TColorCurves curves;
  IdentityMap(curves.Red);
  IdentityMap(curves.Green);
  IdentityMap(curves.Blue);
  return curves;
}

// Starts as identity, so LastColorCurves returns identity until a colour mapper run stores its
// curves.
TColorCurves lastColorCurves = IdentityCurves();

}  // namespace

const TColorCurves& LastColorCurves() { return lastColorCurves; }
void SetLastColorCurves(const TColorCurves& curves) { lastColorCurves = curves; }

void ColorMapperHandler(TOperationContext& context) {
  TLinearBitmap& image = context.Image();
  const TParameterValues& values = context.Values();
  TColorPlane plane = static_cast<TColorPlane>(RoundToInt(values.Number(kPlane)));
  // Any image that is not Bgr24 is mapped as a whole, whatever plane was asked for.
  if (image.PixelFormat() != TPixelFormat::Bgr24) plane = TColorPlane::All;

  TLut lut;
  // A non-empty file name replaces the preset's table, and no histogram is computed.
  if (!values.Text(kFile).empty()) {
    LoadColorMap(lut, values.Text(kFile));
  } else {
    const THistogram histogram = ColorPlaneHistogram(image, plane);
    // The product is taken in 64 bits because 50000 x 50000 pixels already exceeds the int32
    // range.
    const int64_t pixels = int64_t{image.Width()} * image.Height();
    lut = ColorMapperTable(SettingsFromValues(values), histogram, pixels, plane == TColorPlane::All ? 3 : 1);
  }
  TPlaneTables tables;
  for (TLut& table : tables) IdentityMap(table);
  const bool oneChannel = plane == TColorPlane::Blue || plane == TColorPlane::Green || plane == TColorPlane::Red;
  // A single colour plane gets the table in its own slot; All and Luminance use the All slot.
  tables[oneChannel ? static_cast<size_t>(plane) : static_cast<size_t>(TColorPlane::All)] = lut;
  ApplyColorMapperTables(image, plane, tables);
  // For one plane, the recorded curves hold the new table in that channel and identity in the
  // other two; otherwise all three get the same table.
  if (oneChannel)
    SetLastColorCurves({tables[kChannelRed], tables[kChannelGreen], tables[kChannelBlue]});
  else
    SetLastColorCurves({lut, lut, lut});
}

void AutoColorCorrectionHandler(TOperationContext& context) {
  TLinearBitmap& image = context.Image();
  std::optional<TSelectionRect> bounds;
  // Without a document or a selection the whole image is analysed. A selection whose bounds are
  // missing or too small throws instead of falling back to the whole image.
  if (context.Document() != nullptr && context.Document()->HasSelection()) {
    bounds = SelectionBounds(*context.Document());
    if (!bounds || SelectionTooSmallForAnalysis({bounds->left, bounds->top, bounds->right, bounds->bottom},
                                                image.Width(), image.Height()))
      throw Exception("Selection too small for analysis");
  }
  // The rectangle is built only so its address can be passed when bounds exist.
  const TPixelRect rect = bounds ? TPixelRect{bounds->left, bounds->top, bounds->right, bounds->bottom} : TPixelRect{};
  const auto mode = static_cast<TAutoColorMode>(RoundToInt(context.Values().Number(0)));
  AutoColorCorrection(image, bounds ? &rect : nullptr, mode);
}

}  // namespace pixtrel
