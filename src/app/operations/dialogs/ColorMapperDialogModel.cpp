#include "app/operations/dialogs/ColorMapperDialogModel.h"

#include <algorithm>
#include <cmath>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/dialogs/ColorBalanceDialogModel.h"
#include "base/Arithmetic.h"
#include "processing/tone/MapTableText.h"
#include "processing/tone/ToneAnalysis.h"

namespace pixtrel {

namespace {

constexpr size_t kAllRecord = 3;
// The curve and the brightness/contrast markers never lose a point below this.
constexpr size_t kMinimumCurvePoints = 5;

// Positions of the "color-mapper" parameters (OperationCatalogue.cpp).
enum TMapperValue : size_t {
  kPresetValue,
  kPlaneValue,
  kBlackValue,
  kWhiteValue,
  kGammaValue,
  kBrightnessValue,
  kContrastValue,
  kThresholdValue,
  kLevelsValue,
  kZeroPointValue,
  kPointsValue,
  kMapFunctionValue,
  kColorRangeValue,
  kFileValue,
};
constexpr size_t kNoValue = ~size_t{0};

// The curve preset's rows: its marked point's position and value.
constexpr size_t kMarkerX = 100, kMarkerY = 101;

struct TPresetRows {
  std::array<TMapperRow, 3> Rows;
  std::array<size_t, 3> Values{kNoValue, kNoValue, kNoValue};
};

TPresetRows RowsOf(TColorMapperPreset preset) {
  switch (preset) {
    case TColorMapperPreset::Exposure:
      return {{TMapperRow{"Black:", -127, 255, 0, 0}, TMapperRow{"White:", 0, 382, 255, 0},
               TMapperRow{"Gamma:", 0.1, 5, 1, 2}},
              {kBlackValue, kWhiteValue, kGammaValue}};
    case TColorMapperPreset::BrightnessContrast:
      return {{TMapperRow{"Brightness:", -127, 127, 0, 0}, TMapperRow{"Contrast:", -127, 127, 0, 0}, TMapperRow{}},
              {kBrightnessValue, kContrastValue, kNoValue}};
    case TColorMapperPreset::Threshold:
      return {{TMapperRow{"Threshold:", -255, 255, 127, 0}, TMapperRow{}, TMapperRow{}}, {kThresholdValue}};
    case TColorMapperPreset::HistogramEqualization:
    case TColorMapperPreset::Quantizer:
      return {{TMapperRow{"Quantization levels:", 2, 256, 256, 0}, TMapperRow{}, TMapperRow{}}, {kLevelsValue}};
    case TColorMapperPreset::ZeroPoint:
      return {{TMapperRow{"Zero point:", 0, 255, 127, 0}, TMapperRow{}, TMapperRow{}}, {kZeroPointValue}};
    case TColorMapperPreset::DefineCurve:
      return {{TMapperRow{"Marker location:", 0, 255, 127, 0}, TMapperRow{"Value:", 0, 255, 127, 0}, TMapperRow{}},
              {kMarkerX, kMarkerY, kNoValue}};
    case TColorMapperPreset::Expression: break;
  }
  return {};
}

// The curve a preset starts from: five points on the diagonal, the middle one marked.
TCurvePointEditor StartingCurve() {
  const TColorMapperSettings defaults = DefaultColorMapperSettings(TColorMapperPreset::DefineCurve);
  TCurvePointEditor curve(defaults.Points, kMinimumCurvePoints);
  const TControlPoint middle = defaults.Points[defaults.Points.size() / 2];
  curve.Press(middle.X, middle.Y);
  return curve;
}

}  // namespace

const char* ColorMapperPresetName(TColorMapperPreset preset) {
  static constexpr const char* kNames[kColorMapperPresetCount] = {
      "Exposure",   "Brightness & contrast", "Threshold", "Histogram equalization", "Quantizer",
      "Zero point", "Define curve",          "Expression"};
  return kNames[static_cast<int32_t>(preset)];
}

const char* ColorPlaneName(TColorPlane plane) {
  static constexpr const char* kNames[] = {"Blue", "Green", "Red", "All", "Luminance"};
  return kNames[static_cast<int32_t>(plane)];
}

TColorMapperDialogModel::TColorMapperDialogModel(bool color) : color_(color) { SetPreset(preset_); }

void TColorMapperDialogModel::SetPreset(TColorMapperPreset preset) {
  preset_ = preset;
  rows_ = RowsOf(preset).Rows;
  const TParameterValues defaults(CommandRow(TCommandId::ColorMapper).parameters);
  records_.assign(4, defaults);
  curves_.assign(4, StartingCurve());
  tables_.fill(std::nullopt);
  markers_.fill(std::nullopt);
}

void TColorMapperDialogModel::SetPlane(TColorPlane plane) {
  if (!color_) return;
  const bool fromWhole = plane_ == TColorPlane::All || plane_ == TColorPlane::Luminance;
  const bool toOne = plane != TColorPlane::All && plane != TColorPlane::Luminance;
  if (fromWhole && toOne)
    for (size_t record = 0; record < kAllRecord; ++record) {
      records_[record] = records_[kAllRecord];
      curves_[record] = curves_[kAllRecord];
      tables_[record] = tables_[kAllRecord];
      markers_[record] = markers_[kAllRecord];
    }
  plane_ = plane;
}

size_t TColorMapperDialogModel::Record() const {
  return plane_ == TColorPlane::Luminance ? kAllRecord : static_cast<size_t>(plane_);
}

size_t TColorMapperDialogModel::ValueIndex(size_t row) const { return RowsOf(preset_).Values.at(row); }

double TColorMapperDialogModel::RowValue(size_t row) const {
  const size_t index = ValueIndex(row);
  if (index == kNoValue) return 0;
  if (index == kMarkerX || index == kMarkerY) {
    const int32_t selected = Curve().Selected();
    if (selected < 0) return 0;
    const TControlPoint& point = Curve().Points()[static_cast<size_t>(selected)];
    return index == kMarkerX ? point.X : point.Y;
  }
  return records_[Record()].Number(index);
}

void TColorMapperDialogModel::SetRowValue(size_t row, double value) {
  const size_t index = ValueIndex(row);
  if (index == kNoValue || !std::isfinite(value)) return;
  const TMapperRow& shown = rows_[row];
  value = std::clamp(value, shown.Minimum, shown.Maximum);
  if (shown.Decimals == 0) value = std::round(value);
  if (index == kMarkerX || index == kMarkerY) {
    const int32_t selected = Curve().Selected();
    if (selected < 0) return;
    const TControlPoint point = Curve().Points()[static_cast<size_t>(selected)];
    const auto level = static_cast<int32_t>(value);
    EditedCurve().Drag(index == kMarkerX ? level : point.X, index == kMarkerY ? level : point.Y);
    return;
  }
  DropEdits();
  records_[Record()].SetNumber(index, value);
}

TCurvePointEditor& TColorMapperDialogModel::EditedCurve() {
  DropEdits();
  return curves_[Record()];
}

void TColorMapperDialogModel::DropEdits() {
  records_[Record()].Set("file", "");
  tables_[Record()].reset();
  markers_[Record()].reset();
}

void TColorMapperDialogModel::PressCurve(int32_t x, int32_t y) { EditedCurve().Press(x, y); }
void TColorMapperDialogModel::DragCurve(int32_t x, int32_t y) { EditedCurve().Drag(x, y); }
void TColorMapperDialogModel::DeleteCurvePoint() { EditedCurve().DeleteSelected(); }

std::vector<TControlPoint> TColorMapperDialogModel::MarkerPoints() const {
  if (preset_ == TColorMapperPreset::DefineCurve) return Curve().Points();
  if (preset_ != TColorMapperPreset::BrightnessContrast) return {};
  if (markers_[Record()]) return markers_[Record()]->Points();
  const auto points = BrightnessContrastPoints(static_cast<int32_t>(RowValue(0)), static_cast<int32_t>(RowValue(1)));
  return {points.begin(), points.end()};
}

void TColorMapperDialogModel::DrawThroughMarkers() {
  TLut lut;
  IdentityMap(lut);
  CurveMap(lut, markers_[Record()]->Points());
  tables_[Record()] = lut;
}

void TColorMapperDialogModel::PressMap(const TLut& shown, int32_t x, int32_t y) {
  switch (preset_) {
    case TColorMapperPreset::DefineCurve: PressCurve(x, y); return;
    case TColorMapperPreset::BrightnessContrast: {
      std::optional<TCurvePointEditor>& markers = markers_[Record()];
      if (!markers) markers.emplace(MarkerPoints(), kMinimumCurvePoints, false);
      markers->Press(x, y);
      DrawThroughMarkers();
      return;
    }
    default: {
      records_[Record()].Set("file", "");
      TLut lut = shown;
      DrawMapLine(lut, x, y, x, y);
      tables_[Record()] = lut;
      drawnTo_ = {x, y};
      return;
    }
  }
}

void TColorMapperDialogModel::DragMap(int32_t x, int32_t y) {
  switch (preset_) {
    case TColorMapperPreset::DefineCurve: DragCurve(x, y); return;
    case TColorMapperPreset::BrightnessContrast:
      if (!markers_[Record()]) return;
      markers_[Record()]->Drag(x, y);
      DrawThroughMarkers();
      return;
    default:
      if (!tables_[Record()]) return;  // no press started the drawing
      DrawMapLine(*tables_[Record()], drawnTo_.X, drawnTo_.Y, x, y);
      drawnTo_ = {x, y};
      return;
  }
}

void TColorMapperDialogModel::DeleteMarker() {
  if (preset_ == TColorMapperPreset::DefineCurve) {
    DeleteCurvePoint();
  } else if (preset_ == TColorMapperPreset::BrightnessContrast && markers_[Record()]) {
    if (markers_[Record()]->DeleteSelected()) DrawThroughMarkers();
  }
}

void TColorMapperDialogModel::Smooth(const TLut& shown) {
  TLut lut = shown;
  SmoothMap(lut);
  records_[Record()].Set("file", "");
  tables_[Record()] = lut;
}

std::string TColorMapperDialogModel::MapFile() const { return records_[Record()].Text(kFileValue); }

void TColorMapperDialogModel::SetMapFile(const std::string& fileName) {
  DropEdits();
  records_[Record()].Set("file", fileName);
}

std::string TColorMapperDialogModel::Expression() const { return records_[Record()].Text(kMapFunctionValue); }

void TColorMapperDialogModel::SetExpression(const std::string& expression) {
  DropEdits();
  records_[Record()].Set("map-function", expression);
}

bool TColorMapperDialogModel::ColorRange01() const { return records_[Record()].Number(kColorRangeValue) != 0; }

void TColorMapperDialogModel::SetColorRange01(bool on) {
  DropEdits();
  records_[Record()].SetNumber(kColorRangeValue, on ? 1 : 0);
}

void TColorMapperDialogModel::AutoBlackWhite(const THistogram& histogram) {
  if (preset_ != TColorMapperPreset::Exposure) return;
  const TClipLevels levels = ClipLevels(histogram, ClipCount(histogram));
  SetRowValue(0, levels.Black);
  SetRowValue(1, levels.White);
  SetRowValue(2, 1);
}

void TColorMapperDialogModel::AutoGamma(const THistogram& histogram) {
  if (preset_ != TColorMapperPreset::Exposure) return;
  TLut levels;
  LevelsMap(levels, static_cast<int32_t>(RowValue(0)), static_cast<int32_t>(RowValue(1)));
  THistogram stretched = histogram;
  RemapHistogram(stretched, levels);
  SetRowValue(2, BestGamma(stretched));
}

void TColorMapperDialogModel::AutoThreshold(const THistogram& histogram) {
  if (preset_ == TColorMapperPreset::Threshold) SetRowValue(0, BestThreshold(histogram));
}

void TColorMapperDialogModel::AutoZeroPoint(const THistogram& histogram) {
  if (preset_ == TColorMapperPreset::ZeroPoint) SetRowValue(0, HistogramMode(histogram));
}

int32_t TColorMapperDialogModel::PickedLevel(TColor color) const {
  switch (plane_) {
    case TColorPlane::Blue: return BlueOf(color);
    case TColorPlane::Green: return GreenOf(color);
    case TColorPlane::Red: return RedOf(color);
    default: return GrayLevel(color);
  }
}

void TColorMapperDialogModel::PickBlackPoint(TColor color) {
  if (preset_ == TColorMapperPreset::Exposure) SetRowValue(0, PickedLevel(color));
}

void TColorMapperDialogModel::PickWhitePoint(TColor color) {
  if (preset_ == TColorMapperPreset::Exposure) SetRowValue(1, PickedLevel(color));
}

void TColorMapperDialogModel::AdjustWhiteBalance(TColor color) {
  if (!color_) return;
  const int32_t gray = GrayLevel(color);
  const double d = gray == 0 ? 255 : gray;
  SetPreset(TColorMapperPreset::Exposure);
  const std::pair<TColorPlane, int32_t> planes[] = {
      {TColorPlane::Red, RedOf(color)}, {TColorPlane::Green, GreenOf(color)}, {TColorPlane::Blue, BlueOf(color)}};
  const TColorPlane shown = plane_;
  for (const auto& [plane, component] : planes) {
    plane_ = plane;
    SetRowValue(1, RoundHalfEven(component / d * 255));
  }
  plane_ = shown;
}

TParameterValues TColorMapperDialogModel::Values() const {
  TParameterValues values = records_[Record()];
  values.SetNumber(kPresetValue, static_cast<int32_t>(preset_));
  values.SetNumber(kPlaneValue, static_cast<int32_t>(color_ ? plane_ : TColorPlane::All));
  values.Set("points", ControlPointsText(Curve().Points()));
  if (tables_[Record()]) values.Set("table", MapTableText(*tables_[Record()]));
  return values;
}

namespace {
std::string colorMapFolder;
}  // namespace

const std::string& ColorMapFolder() { return colorMapFolder; }
void SetColorMapFolder(const std::string& folder) { colorMapFolder = folder; }

}  // namespace pixtrel
