#pragma once
// The rules of the "Color mapper" dialog without its widgets: the preset and the colour plane,
// the value rows each preset shows (labels, ranges, defaults), the curve's control points and
// the expression, kept per plane, and the "color-mapper" values the operation runs with.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/operations/CurvePointEditor.h"
#include "app/operations/ParameterValues.h"
#include "processing/tone/ColorMapper.h"

namespace pixtrel {

// One value row as a preset shows it.
struct TMapperRow {
  std::string Label;  // "" hides the row
  double Minimum = 0;
  double Maximum = 0;
  double Default = 0;
  int32_t Decimals = 0;
};

class TColorMapperDialogModel {
public:
  // Colour: a 24-bit image, whose planes can be chosen; other images map every byte.
  explicit TColorMapperDialogModel(bool colour);

  TColorMapperPreset Preset() const { return preset_; }
  // Every plane goes back to the preset's defaults.
  void SetPreset(TColorMapperPreset preset);
  TColorPlane Plane() const { return plane_; }
  // Ignored for an image without planes. Each plane keeps its own values; going from "All" or
  // "Luminance" to one colour plane gives the three colour planes the values of "All".
  void SetPlane(TColorPlane plane);
  bool PlanesOffered() const { return colour_; }

  const std::array<TMapperRow, 3>& Rows() const { return rows_; }
  double RowValue(size_t row) const;
  // Clamped to the row's range (integer rows rounded). The curve's rows move its marked point.
  void SetRowValue(size_t row, double value);

  // "Define curve": the control points of the current plane, edited by mouse (TCurvePointEditor).
  const TCurvePointEditor& Curve() const { return curves_[Record()]; }
  void PressCurve(int32_t x, int32_t y);
  void DragCurve(int32_t x, int32_t y);
  void DeleteCurvePoint();

  // A colour-map file whose table the current plane takes instead of the preset's; any later
  // edit of the plane goes back to the preset.
  std::string MapFile() const;
  void SetMapFile(const std::string& fileName);

  std::string Expression() const;
  void SetExpression(const std::string& expression);
  bool ColorRange01() const;
  void SetColorRange01(bool on);

  // The popup menu's automatic settings from the current plane's histogram of the original:
  // "Auto set black/white points" (gamma back to 1) and "Auto set &gamma" for "Exposure",
  // "Auto set threshold" for "Threshold", "Auto set zero point" for "Zero point". Each is
  // ignored for the other presets.
  void AutoBlackWhite(const THistogram& histogram);
  void AutoGamma(const THistogram& histogram);
  void AutoThreshold(const THistogram& histogram);
  void AutoZeroPoint(const THistogram& histogram);

  // The "color-mapper" values of the current plane.
  TParameterValues Values() const;

private:
  // Records: blue, green, red, all (the luminance mode uses "all").
  size_t Record() const;
  // Position of row Row's value among the "color-mapper" parameters.
  size_t ValueIndex(size_t row) const;
  TCurvePointEditor& EditedCurve();

  bool colour_;
  TColorMapperPreset preset_ = TColorMapperPreset::Exposure;
  TColorPlane plane_ = TColorPlane::All;
  std::array<TMapperRow, 3> rows_;
  std::vector<TParameterValues> records_;
  std::vector<TCurvePointEditor> curves_;
};

// Caption of a preset in the preset list ("Exposure", "Brightness & contrast", ...).
const char* ColorMapperPresetName(TColorMapperPreset preset);
// Caption of a plane in the plane list ("Blue", ..., "Luminance").
const char* ColorPlaneName(TColorPlane plane);

}  // namespace pixtrel
