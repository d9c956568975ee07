#pragma once
// The rules of the "Color mapper" dialog without its widgets: the preset and the colour plane,
// the value rows each preset shows (labels, ranges, defaults), the curve's control points and
// the expression, kept per plane, and the "color-mapper" values the operation runs with.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/operations/catalogue/ParameterValues.h"
#include "app/operations/dialogs/CurvePointEditor.h"
#include "image/Color.h"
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
  explicit TColorMapperDialogModel(bool color);

  TColorMapperPreset Preset() const { return preset_; }
  // Every plane goes back to the preset's defaults.
  void SetPreset(TColorMapperPreset preset);
  TColorPlane Plane() const { return plane_; }
  // Ignored for an image without planes. Each plane keeps its own values; going from "All" or
  // "Luminance" to one colour plane gives the three colour planes the values of "All".
  void SetPlane(TColorPlane plane);
  bool PlanesOffered() const { return color_; }

  const std::array<TMapperRow, 3>& Rows() const { return rows_; }
  double RowValue(size_t row) const;
  // Clamped to the row's range (integer rows rounded). The curve's rows move its marked point.
  void SetRowValue(size_t row, double value);

  // "Define curve": the control points of the current plane, edited by mouse (TCurvePointEditor).
  const TCurvePointEditor& Curve() const { return curves_[Record()]; }
  void PressCurve(int32_t x, int32_t y);
  void DragCurve(int32_t x, int32_t y);
  void DeleteCurvePoint();

  // The points drawn as markers in the map box: the curve's, the five of "Brightness & contrast"
  // (from its rows until the mouse moves them), none for the other presets.
  std::vector<TControlPoint> MarkerPoints() const;
  // The mouse in the map box. With markers a press picks or inserts a point and a drag moves it
  // (for "Brightness & contrast" the plane's table is then drawn through the moved markers);
  // without them a press sets the entry under the mouse in Shown, the table the box shows, and
  // a drag draws straight segments from the last position.
  void PressMap(const TLut& shown, int32_t x, int32_t y);
  void DragMap(int32_t x, int32_t y);
  // The Delete key: removes the picked marker (never below five, never an end point).
  void DeleteMarker();
  // "&Smooth": Shown smoothed becomes the plane's table.
  void Smooth(const TLut& shown);
  // A table edited by hand (smoothed, drawn, markers moved) stands for the plane until one of
  // its values or the preset changes; Values() then carries it whole as "table".
  bool TableEdited() const { return tables_[Record()].has_value(); }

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

  // A colour picked from the screen, for "Exposure" ("Select &black point", "Select &white
  // point"): the level is the plane's own component for blue, green and red, else the grey
  // (2R + 3G + B + 3) div 6; it becomes "Black:" or "White:". Ignored for the other presets.
  void PickBlackPoint(TColor color);
  void PickWhitePoint(TColor color);
  // "Adjust white balance" (24-bit images): "Exposure" starts again, then the red, green and
  // blue planes each get "White:" = round(component / d x 255), d the colour's grey level (255
  // for black), so that the colour becomes neutral.
  void AdjustWhiteBalance(TColor color);

  // The "color-mapper" values of the current plane.
  TParameterValues Values() const;

private:
  // Records: blue, green, red, all (the luminance mode uses "all").
  size_t Record() const;
  // Position of row Row's value among the "color-mapper" parameters.
  // The parameter row Row edits (or the curve marker it moves); empty for a hidden row.
  std::string_view RowTarget(size_t row) const;
  TCurvePointEditor& EditedCurve();
  // A picked colour's level for the current plane.
  int32_t PickedLevel(TColor color) const;
  // Forgets the plane's colour-map file and hand-edited table: its preset rules again.
  void DropEdits();
  // The plane's table drawn through its moved brightness/contrast markers.
  void DrawThroughMarkers();

  bool color_;
  TColorMapperPreset preset_ = TColorMapperPreset::Exposure;
  TColorPlane plane_ = TColorPlane::All;
  std::array<TMapperRow, 3> rows_;
  std::vector<TParameterValues> records_;
  std::vector<TCurvePointEditor> curves_;
  std::array<std::optional<TLut>, 4> tables_;                // hand-edited tables per record
  std::array<std::optional<TCurvePointEditor>, 4> markers_;  // moved brightness/contrast markers
  TControlPoint drawnTo_;                                    // the last freehand position
};

// The folder of the last colour-map file loaded or saved (the "ColorMapPath" setting; the main
// window reads it at start and stores it at exit). Main thread only.
const std::string& ColorMapFolder();
void SetColorMapFolder(const std::string& folder);

// Caption of a preset in the preset list ("Exposure", "Brightness & contrast", ...).
std::string ColorMapperPresetName(TColorMapperPreset preset);
// Caption of a plane in the plane list ("Blue", ..., "Luminance").
std::string ColorPlaneName(TColorPlane plane);

}  // namespace pixtrel
