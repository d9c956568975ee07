/*
 * Keeps the colour mapper dialog's state in four records, one per channel plus record 3 for the
 * whole image. Each record holds parameter values, a user curve, a drawn table and
 * brightness/contrast markers. A preset change resets all four records. Moving from a whole-image
 * plane to one channel copies record 3 into the channel records. An edit that changes a record's
 * parameters drops its file name, drawn table and markers through DropEdits. Values builds the
 * operation's parameters from the shown record.
 */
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

// The record shared by the All and Luminance planes; the records below it belong to single
// channels.
constexpr size_t kAllRecord = 3;
// The curve and the brightness/contrast markers never lose a point below this.
constexpr size_t kMinimumCurvePoints = 5;

const TParameterSpec& Parameter(std::string_view name) { return CommandParameter(TCommandId::ColorMapper, name); }

// The curve preset's rows edit its marked point's position and value, not a parameter.
constexpr std::string_view kMarkerX = "marker position", kMarkerY = "marker value";

// The row of one of the command's parameters ("black", "threshold", ...).
TMapperRow NamedRow(std::string_view name) {
  const TParameterSpec& spec = Parameter(name);
  // Field order: label, minimum, maximum, default, decimals.
  return TMapperRow{std::string(spec.label), spec.minimum, spec.maximum, spec.defaultValue, EditDecimals(spec)};
}

struct TPresetRows {
  std::array<TMapperRow, 3> Rows;
  std::array<std::string_view, 3> Targets;  // what each row edits; empty: nothing (hidden)
};

TPresetRows RowsOf(TColorMapperPreset preset) {
  switch (preset) {
    case TColorMapperPreset::Exposure:
      return {{NamedRow("black"), NamedRow("white"), NamedRow("gamma")}, {"black", "white", "gamma"}};
    case TColorMapperPreset::BrightnessContrast:
      return {{NamedRow("brightness"), NamedRow("contrast"), TMapperRow{}}, {"brightness", "contrast"}};
    case TColorMapperPreset::Threshold: return {{NamedRow("threshold"), TMapperRow{}, TMapperRow{}}, {"threshold"}};
    case TColorMapperPreset::HistogramEqualization:
    case TColorMapperPreset::Quantizer:
      return {{NamedRow("quantization-levels"), TMapperRow{}, TMapperRow{}}, {"quantization-levels"}};
    case TColorMapperPreset::ZeroPoint: return {{NamedRow("zero-point"), TMapperRow{}, TMapperRow{}}, {"zero-point"}};
    case TColorMapperPreset::DefineCurve:
      // Both marker rows span the levels 0 to 255, start at 127 and take whole numbers.
      return {{TMapperRow{"Marker location:", 0, 255, 127, 0}, TMapperRow{"Value:", 0, 255, 127, 0}, TMapperRow{}},
              {kMarkerX, kMarkerY}};
    // Expression shows no rows: all three are hidden, with empty targets.
    case TColorMapperPreset::Expression: break;
  }
  return {};
}

// The curve a preset starts from: five points on the diagonal, the middle one marked.
TCurvePointEditor StartingCurve() {
  const TColorMapperSettings defaults = DefaultColorMapperSettings(TColorMapperPreset::DefineCurve);
  TCurvePointEditor curve(defaults.Points, kMinimumCurvePoints);
  const TControlPoint middle = defaults.Points[defaults.Points.size() / 2];
  // Pressing on the middle point selects it, so the marker rows have a point to show from the
  // start.
  curve.Press(middle.X, middle.Y);
  return curve;
}

}  // namespace

std::string ColorMapperPresetName(TColorMapperPreset preset) {
  return std::string(ChoiceText(Parameter("preset"), static_cast<int32_t>(preset)));
}

std::string ColorPlaneName(TColorPlane plane) {
  return std::string(ChoiceText(Parameter("plane"), static_cast<int32_t>(plane)));
}

// SetPreset fills the four records and curves for the starting preset.
TColorMapperDialogModel::TColorMapperDialogModel(bool color) : color_(color) { SetPreset(preset_); }

void TColorMapperDialogModel::SetPreset(TColorMapperPreset preset) {
  preset_ = preset;
  rows_ = RowsOf(preset).Rows;
  const TParameterValues defaults(CommandRow(TCommandId::ColorMapper).parameters);
  // Four records, each starting from the command's default parameter values.
  records_.assign(4, defaults);
  curves_.assign(4, StartingCurve());
  tables_.fill(std::nullopt);
  markers_.fill(std::nullopt);
}

void TColorMapperDialogModel::SetPlane(TColorPlane plane) {
  // Ignored for grey images, so their plane never changes.
  if (!color_) return;
  const bool fromWhole = plane_ == TColorPlane::All || plane_ == TColorPlane::Luminance;
  const bool toOne = plane != TColorPlane::All && plane != TColorPlane::Luminance;
  // For example, All to Red copies record 3 into records 0, 1 and 2, so the channels start from
  // the whole-image edits; Red to Green copies nothing.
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

std::string_view TColorMapperDialogModel::RowTarget(size_t row) const { return RowsOf(preset_).Targets.at(row); }

double TColorMapperDialogModel::RowValue(size_t row) const {
  const std::string_view target = RowTarget(row);
  // Hidden rows read as 0, and so do the marker rows when no point is selected.
  if (target.empty()) return 0;
  if (target == kMarkerX || target == kMarkerY) {
    const int32_t selected = Curve().Selected();
    if (selected < 0) return 0;
    const TControlPoint& point = Curve().Points()[static_cast<size_t>(selected)];
    return target == kMarkerX ? point.X : point.Y;
  }
  return records_[Record()].Number(target);
}

void TColorMapperDialogModel::SetRowValue(size_t row, double value) {
  const std::string_view target = RowTarget(row);
  // Hidden rows, NaN and infinite values leave everything unchanged.
  if (target.empty() || !std::isfinite(value)) return;
  const TMapperRow& shown = rows_[row];
  value = std::clamp(value, shown.Minimum, shown.Maximum);
  // For example, 12.6 in a whole-number row becomes 13.
  if (shown.Decimals == 0) value = std::round(value);
  if (target == kMarkerX || target == kMarkerY) {
    const int32_t selected = Curve().Selected();
    if (selected < 0) return;
    const TControlPoint point = Curve().Points()[static_cast<size_t>(selected)];
    const auto level = static_cast<int32_t>(value);
    // Moves the selected point along one axis only: the position row keeps its Y, and the value
    // row keeps its X.
    EditedCurve().Drag(target == kMarkerX ? level : point.X, target == kMarkerY ? level : point.Y);
    return;
  }
  // A changed parameter makes the loaded file, the drawn table and the markers obsolete.
  DropEdits();
  records_[Record()].SetNumber(target, value);
}

TCurvePointEditor& TColorMapperDialogModel::EditedCurve() {
  // Handing out the curve for editing first drops the record's file and drawn edits.
  DropEdits();
  return curves_[Record()];
}

void TColorMapperDialogModel::DropEdits() {
  // An empty "file" unloads the map file; the table and the markers go back to unset.
  records_[Record()].SetText("file", "");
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
  // Without dragged markers, the points follow the current brightness and contrast rows.
  const auto points = BrightnessContrastPoints(static_cast<int32_t>(RowValue(0)), static_cast<int32_t>(RowValue(1)));
  return {points.begin(), points.end()};
}

void TColorMapperDialogModel::DrawThroughMarkers() {
  TLut lut;
  // Starts from the identity map and bends it through the markers; every caller first makes sure
  // markers_ holds a value for this record.
  IdentityMap(lut);
  CurveMap(lut, markers_[Record()]->Points());
  tables_[Record()] = lut;
}

void TColorMapperDialogModel::PressMap(const TLut& shown, int32_t x, int32_t y) {
  switch (preset_) {
    case TColorMapperPreset::DefineCurve: PressCurve(x, y); return;
    case TColorMapperPreset::BrightnessContrast: {
      std::optional<TCurvePointEditor>& markers = markers_[Record()];
      // The first press seeds the markers from the points shown at that moment.
      if (!markers) markers.emplace(MarkerPoints(), kMinimumCurvePoints, false);
      markers->Press(x, y);
      DrawThroughMarkers();
      return;
    }
    default: {
      records_[Record()].SetText("file", "");
      // Draws on a copy of the shown map, starting with a single point at the press.
      TLut lut = shown;
      DrawMapLine(lut, x, y, x, y);
      tables_[Record()] = lut;
      // Keeps the last point so that DragMap draws connected segments from it.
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
    // Redrawn only when a point was actually removed.
    if (markers_[Record()]->DeleteSelected()) DrawThroughMarkers();
  }
}

void TColorMapperDialogModel::Smooth(const TLut& shown) {
  // Replaces the record's table with the smoothed shown map and unloads any file; the markers are
  // kept.
  TLut lut = shown;
  SmoothMap(lut);
  records_[Record()].SetText("file", "");
  tables_[Record()] = lut;
}

std::string TColorMapperDialogModel::MapFile() const { return records_[Record()].Text("file"); }

void TColorMapperDialogModel::SetMapFile(const std::string& fileName) {
  DropEdits();
  records_[Record()].SetText("file", fileName);
}

std::string TColorMapperDialogModel::Expression() const { return records_[Record()].Text("map-function"); }

void TColorMapperDialogModel::SetExpression(const std::string& expression) {
  DropEdits();
  records_[Record()].SetText("map-function", expression);
}

bool TColorMapperDialogModel::ColorRange01() const { return records_[Record()].Flag("color-range-0-1"); }

void TColorMapperDialogModel::SetColorRange01(bool on) {
  DropEdits();
  records_[Record()].SetNumber("color-range-0-1", on ? 1 : 0);
}

void TColorMapperDialogModel::AutoBlackWhite(const THistogram& histogram) {
  if (preset_ != TColorMapperPreset::Exposure) return;
  // Black and white come from the histogram's clip levels, and gamma goes back to 1.
  const TClipLevels levels = ClipLevels(histogram, ClipCount(histogram));
  SetRowValue(0, levels.Black);
  SetRowValue(1, levels.White);
  SetRowValue(2, 1);
}

void TColorMapperDialogModel::AutoGamma(const THistogram& histogram) {
  if (preset_ != TColorMapperPreset::Exposure) return;
  TLut levels;
  // Gamma is estimated on the histogram after the current black and white stretch, so it sees the
  // levels the first two rows already apply.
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
    // Every other plane uses the gray level.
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
  // A black pick divides by 255 instead of 0. For example, gray 200 and red 100 give 100 / 200 *
  // 255 = 127.5, which rounds half-even to 128 before SetRowValue clamps it.
  const double d = gray == 0 ? 255 : gray;
  // SetPreset resets every record, so the three white points are set from scratch.
  SetPreset(TColorMapperPreset::Exposure);
  const std::pair<TColorPlane, int32_t> planes[] = {
      {TColorPlane::Red, RedOf(color)}, {TColorPlane::Green, GreenOf(color)}, {TColorPlane::Blue, BlueOf(color)}};
  const TColorPlane shown = plane_;
  for (const auto& [plane, component] : planes) {
    // plane_ is switched for each channel so that SetRowValue writes that channel's record; the
    // shown plane is restored afterwards.
    plane_ = plane;
    SetRowValue(1, RoundHalfEven(component / d * 255));
  }
  plane_ = shown;
}

TParameterValues TColorMapperDialogModel::Values() const {
  // Starts from the shown record and adds the state kept outside it.
  TParameterValues values = records_[Record()];
  values.SetNumber("preset", static_cast<int32_t>(preset_));
  // Grey images always report the All plane.
  values.SetNumber("plane", static_cast<int32_t>(color_ ? plane_ : TColorPlane::All));
  values.SetText("points", ControlPointsText(Curve().Points()));
  // A drawn table is added as text only when this record has one.
  if (tables_[Record()]) values.SetText("table", MapTableText(*tables_[Record()]));
  return values;
}

namespace {
// One folder shared by every caller of the two functions below.
std::string colorMapFolder;
}  // namespace

const std::string& ColorMapFolder() { return colorMapFolder; }
void SetColorMapFolder(const std::string& folder) { colorMapFolder = folder; }

}  // namespace pixtrel
