#pragma once
// The rules of the "Color balance" dialog without its widgets: the colour model and the presets
// it offers, the three value rows each preset uses (labels, ranges, defaults), the channel check
// boxes, the lock that moves the rows together, the user curve, and the settings the operation
// is run with.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/operations/catalogue/ParameterValues.h"
#include "app/operations/dialogs/CurvePointEditor.h"
#include "processing/tone/ColorBalance.h"

namespace pixtrel {

// One value row as a preset shows it.
struct TBalanceRow {
  std::string Label;  // "" hides the row
  double EditMinimum = -255;
  double EditMaximum = 255;
  double SliderMinimum = -255;
  double SliderMaximum = 255;
  double Default = 0;
  int32_t Decimals = 0;
};

class TColorBalanceDialogModel {
public:
  TColorBalanceDialogModel();

  TBalanceModel Model() const { return settings_.Model; }
  TBalancePreset Preset() const { return settings_.Preset; }
  // A model change checks the channels the model leaves switchable and keeps the preset when
  // the model offers it, else falls back to "Exposure".
  void SetModel(TBalanceModel model);
  // Ignored for a preset the model does not offer. Resets the rows to the preset's defaults.
  void SetPreset(TBalancePreset preset);
  // "Adjust white balance": RGB, the "Scale" preset and the given rows. An edit range grows to
  // hold a row beyond it, so a measured gain above 2 is kept exactly.
  void StartWhiteBalance(const std::array<double, 3>& rows);
  // The presets of the current model, in list order.
  std::vector<TBalancePreset> OfferedPresets() const;

  const std::array<TBalanceRow, 3>& Rows() const { return rows_; }
  double RowValue(size_t index) const { return settings_.Rows.at(index); }
  // Clamped to the row's edit range; with the lock on the other rows follow.
  void SetRowValue(size_t index, double value);
  bool Locked() const { return locked_; }
  void SetLocked(bool locked) { locked_ = locked && LockOffered(); }
  bool LockOffered() const;
  // "Mid scale": the rows rescaled so that the image keeps its brightness.
  void MidScale();

  bool ChannelChecked(size_t channel) const { return (settings_.Channels >> channel & 1) != 0; }
  void SetChannelChecked(size_t channel, bool checked);
  // Channel check boxes are shown for the presets that act on checked channels only.
  bool ChannelBoxesShown() const;
  // The row labels of the model (with ":" where the label is a plain word).
  std::array<std::string, 3> ChannelLabels() const;

  TCurvePointEditor& Curve() { return curve_; }
  const TCurvePointEditor& Curve() const { return curve_; }
  void SetExpression(std::string expression) { settings_.Expression = std::move(expression); }
  void SetColorRange01(bool on) { settings_.ColorRange01 = on; }

  // The settings of the current state (user points included).
  TColorBalanceSettings Settings() const;
  // Fills the operation's parameter values (the "color-balance-and-curves" row) from the state.
  void StoreInto(TParameterValues& values) const;

private:
  TColorBalanceSettings settings_;
  std::array<TBalanceRow, 3> rows_;
  TCurvePointEditor curve_{{{0, 0}, {255, 255}}, 2};
  bool locked_ = false;
};

// Caption of a preset in the preset list ("Exposure", "Brightness & contrast", ...).
std::string BalancePresetName(TBalancePreset preset);
// The points as the "points" parameter writes them: "0,0 255,255".
std::string ControlPointsText(const std::vector<TControlPoint>& points);

}  // namespace pixtrel
