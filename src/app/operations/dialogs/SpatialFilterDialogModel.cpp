/*
 * Holds four filter specs, 0 ... 2 for the single planes and 3 for all, and sends every edit
 * (grid, preset, expression, file, rotation, divisor, offset) to the spec of the selected plane.
 * Grid reads, presets and expressions finish through AfterRead, which refreshes the sum hint and,
 * with auto divisor on, the divisor; Load, Rotate90 and the divisor and offset setters do not call
 * it. Commit appends the current passes to the committed list, and ApplyFilterPasses replays such
 * a list on a copy of the original. The frequency response places the selected spec in a 16 x 16
 * map and transforms it.
 */
#include "app/operations/dialogs/SpatialFilterDialogModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/catalogue/ParameterValues.h"
#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/TextFormat.h"
#include "expr/ExpressionEval.h"
#include "expr/SymbolTable.h"
#include "image/LinearBitmap.h"
#include "maps/FloatMap.h"
#include "maps/Fourier.h"
#include "processing/filters/FilterPresets.h"
#include "processing/filters/FilterSpecFile.h"

namespace pixtrel {

namespace {

constexpr int32_t kR = TFilterSpec::kRadius;
constexpr int32_t kSpectrumSide = 16;
constexpr int32_t kSpectrumPlacement = 4 + kR;  // the grid lands on elements 4 ... 10

constexpr const char* kUserExpression = "(x=0) & (y=0)";
constexpr const char* kGaussSmoothExpression = "e^(-(x^2+y^2)/4)*20";
constexpr const char* kSizeLabel = "Filter size";

// Only these two presets are built from an f(x,y) expression; the others take a numeric size or
// factor.
bool IsExpressionPreset(int32_t preset) { return preset == kPresetUser || preset == kPresetGaussSmooth; }

// The edit of each preset: its label and the text it starts with ("" hides the edit).
struct TFilterEditStart {
  std::string Label;
  std::string Text;
};

TFilterEditStart FilterEditOf(int32_t preset) {
  switch (preset) {
    case kPresetUser: return {"f(x,y) =", kUserExpression};
    case kPresetGaussSmooth: return {"f(x,y) =", kGaussSmoothExpression};
    case kPresetSmooth:
    case kPresetHighpass: return {std::string(kSizeLabel) + " (2-7):", "3"};
    case kPresetPrewitt: return {std::string(kSizeLabel) + " (3-7):", "3"};
    case kPresetHighBoost: return {"HighB = A·Original - Lowpass\n\nA (1-10):", "2"};
    default: return {};
  }
}

// A value whose rounding is not finite or lies outside int32 throws, so an expression giving 1e12
// at any cell fails the whole fill.
int32_t CoefficientOf(long double value) {
  const long double rounded = std::nearbyint(value);
  if (!std::isfinite(rounded) || rounded < std::numeric_limits<int32_t>::min() ||
      rounded > std::numeric_limits<int32_t>::max())
    throw EInvalidOp("Invalid floating point operation");
  return RoundToInt(static_cast<double>(value));
}

}  // namespace

TSpatialFilterDialogModel::TSpatialFilterDialogModel() {
  // Every plane starts empty; the user preset then fills only the selected one, plane 3 (all).
  specs_.fill(EmptyFilterSpec());
  SelectPreset(kPresetUser);
}

void TSpatialFilterDialogModel::SelectPlane(int32_t plane) {
  if (plane < 0 || plane > kAllPlanes) throw ERangeError("Color plane must be 0 ... 3");
  // Only leaving "All" copies its spec into the three planes; moving between single planes keeps
  // each plane's own spec, and returning to "All" finds the "All" spec as it was.
  if (plane_ == kAllPlanes && plane != kAllPlanes)
    for (int32_t i = 0; i < kAllPlanes; ++i) specs_[i] = specs_[kAllPlanes];
  plane_ = plane;
}

std::string TSpatialFilterDialogModel::CellText(int32_t column, int32_t row) const {
  return IntToStr(Spec().At(column - kR, row - kR));
}

std::optional<TFilterGridError> TSpatialFilterDialogModel::ReadGrid(const TFilterGridTexts& cells) {
  TFilterSpec read = Spec();
  for (int32_t row = 0; row < TFilterSpec::kSide; ++row) {
    for (int32_t column = 0; column < TFilterSpec::kSide; ++column) {
      // Cells are read row by row; the first bad cell returns before specs_ is written, so a
      // partly read grid is never stored.
      const std::string& text = cells[static_cast<size_t>(row * TFilterSpec::kSide + column)];
      int64_t value = 0;
      if (!TryStrToInt(text, value) || value < std::numeric_limits<int32_t>::min() ||
          value > std::numeric_limits<int32_t>::max())
        return TFilterGridError{column, row, "'" + text + "' is not a valid integer value"};
      read.At(column - kR, row - kR) = static_cast<int32_t>(value);
    }
  }
  specs_[plane_] = read;
  AfterRead();
  return std::nullopt;
}

void TSpatialFilterDialogModel::AfterRead() {
  divisorHint_ = "Applied filter sum: " + IntToStr(CoefficientSum(Spec()));
  // The hint shows the raw coefficient sum; with auto divisor on, the divisor is then derived from
  // that same spec.
  if (autoDivisor_) specs_[plane_].Divisor = pixtrel::AutoDivisor(Spec());
}

void TSpatialFilterDialogModel::Rotate90() { specs_[plane_] = RotateFilterSpec90(Spec()); }

// The command's presets from 0 on (its choice -1 is "no preset: the file").
const std::vector<std::string>& TSpatialFilterDialogModel::PresetCaptions() {
  // Built once, on first use, from the catalogue's preset parameter: choices 0 up to its rounded
  // maximum. SelectPreset checks its index against the length of this list.
  static const std::vector<std::string> captions = [] {
    const TParameterSpec& preset = CommandParameter(TCommandId::UserDefinedFilter, "preset");
    std::vector<std::string> texts;
    for (int32_t i = 0; i <= RoundToInt(preset.maximum); ++i) texts.emplace_back(ChoiceText(preset, i));
    return texts;
  }();
  return captions;
}

void TSpatialFilterDialogModel::SelectPreset(int32_t index) {
  if (index < 0 || size_t(index) >= PresetCaptions().size()) throw Exception("Not implemented");
  preset_ = index;
  autoDivisor_ = IsExpressionPreset(index);
  const TFilterEditStart edit = FilterEditOf(index);
  filterLabel_ = edit.Label;
  filterText_ = edit.Text;
  if (IsExpressionPreset(index)) {
    // Expression presets go through FillFromExpression, which keeps the current divisor and sets
    // the offset to 0.
    FillFromExpression(filterText_);
  } else {
    double parameter = 0;  // presets without a size or factor ignore it
    if (!filterText_.empty()) TryStrToFloat(filterText_, parameter);
    specs_[plane_] = FilterPreset(index, parameter);
    AfterRead();
  }
}

std::string TSpatialFilterDialogModel::SetFilterText(const std::string& text) {
  try {
    if (IsExpressionPreset(preset_)) {
      FillFromExpression(text);
    } else {
      double parameter = 0;
      // Errors from parsing, from the expression evaluator or from FilterPreset all come back as
      // text; filterText_ changes only on success.
      if (!TryStrToFloat(text, parameter)) throw EConvertError("'" + text + "' is not a valid floating point value");
      specs_[plane_] = FilterPreset(preset_, parameter);
      AfterRead();
    }
  } catch (const std::exception& e) {
    return e.what();
  }
  filterText_ = text;
  return "";
}

// Evaluates the expression at x, y = -3 ... 3 into a fresh filter spec; an error leaves the filter spec as it was.
void TSpatialFilterDialogModel::FillFromExpression(const std::string& expression) {
  TSymbolTable& table = GlobalSymbolTable();
  TTemporaryBinding x(table, "x", 0);
  TTemporaryBinding y(table, "y", 0);
  TFilterSpec filled;
  // Each of the 49 cells sets x = dx and y = dy before the expression is evaluated, rows from dy =
  // -3 down to 3.
  for (int32_t dy = -kR; dy <= kR; ++dy) {
    for (int32_t dx = -kR; dx <= kR; ++dx) {
      x.Value().Value = dx;
      y.Value().Value = dy;
      filled.At(dx, dy) = CoefficientOf(EvaluateExpression(expression, &table));
    }
  }
  filled.Divisor = Spec().Divisor;
  filled.Offset = 0;
  // Stored only after every cell succeeded, so a throw while evaluating leaves the spec as it was.
  specs_[plane_] = filled;
  AfterRead();
}

void TSpatialFilterDialogModel::Load(const std::string& fileName) {
  specs_[plane_] = LoadFilterSpec(fileName);
  autoDivisor_ = false;
}

void TSpatialFilterDialogModel::Save(const std::string& fileName) const { SaveFilterSpec(fileName, Spec()); }

std::vector<TFilterPass> TSpatialFilterDialogModel::CurrentPasses() const {
  // "All" gives one pass on channel 3; otherwise three passes, blue, green and red in that order,
  // each with its own plane's spec, whichever single plane is selected.
  if (plane_ == kAllPlanes) return {{specs_[kAllPlanes], kAllPlanes}};
  return {{specs_[0], 0}, {specs_[1], 1}, {specs_[2], 2}};
}

void TSpatialFilterDialogModel::Commit() {
  // Appends, so repeated Apply presses stack their passes in order.
  for (const TFilterPass& pass : CurrentPasses()) committed_.push_back(pass);
}

TComplexMap TSpatialFilterDialogModel::FrequencyResponse() const {
  TComplexMap map(kSpectrumSide, kSpectrumSide);
  std::fill(map.Elements(), map.Elements() + map.Count(), TComplex{0, 0});  // a new map is not cleared
  for (int32_t dy = -kR; dy <= kR; ++dy)
    for (int32_t dx = -kR; dx <= kR; ++dx)
      map.ElementAt(dx + kSpectrumPlacement, dy + kSpectrumPlacement) = {Spec().At(dx, dy) / Spec().Divisor, 0};
  map.FFT2D(true, kFourierForward);
  return map;
}

TLinearBitmap TSpatialFilterDialogModel::FrequencyPicture() const {
  TFloatMap magnitude;
  magnitude.FromComplex(FrequencyResponse(), kPartAmplitude);
  TLinearBitmap picture;
  magnitude.ToBitmap(picture, kRenderLinear, 0, 1);  // own range
  return picture;
}

void ApplyFilterPasses(const std::vector<TFilterPass>& passes, const TLinearBitmap& original, TLinearBitmap& dest) {
  // Dest starts as a copy of Original and each pass filters it in place, so a later pass sees the
  // output of the earlier ones.
  dest = original;
  for (const TFilterPass& pass : passes) ApplyFilterSpec(pass.Spec, dest, nullptr, pass.Channel);
}

}  // namespace pixtrel
