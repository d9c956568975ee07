/*
 * Derives the colour balance dialog's rows and settings. Each preset picks three rows, either from
 * the command's parameter specs or from fixed ranges. SetPreset resets the row values to those
 * defaults, and SetModel re-applies the preset after a model change. Row edits are clamped per row
 * and spread to all rows while the lock is on. StoreInto writes the state under the parameter
 * names the current preset uses.
 */
#include "app/operations/dialogs/ColorBalanceDialogModel.h"

#include <algorithm>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "image/Histogram.h"

namespace pixtrel {

namespace {

const TParameterSpec& Parameter(std::string_view name) {
  return CommandParameter(TCommandId::ColorBalanceAndCurves, name);
}

// The row of one of the command's own parameters ("black-point", "brightness", ...).
TBalanceRow NamedRow(std::string_view name) {
  const TParameterSpec& spec = Parameter(name);
  const TSliderRange slider = SliderRange(spec);
  return TBalanceRow{std::string(spec.label), spec.minimum,      spec.maximum,      slider.minimum,
                     slider.maximum,          spec.defaultValue, EditDecimals(spec)};
}

bool IsPerChannelPreset(TBalancePreset preset) {
  const auto index = static_cast<int32_t>(preset);
  // Relies on the enum order: the presets at indices 2 to 13 decide which presets show the lock
  // and hide the channel boxes.
  return index >= 2 && index <= 13;
}

TBalanceRow HiddenRow() { return TBalanceRow{}; }

// The rows a preset shows, with the model's channel labels for the per-channel presets.
std::array<TBalanceRow, 3> PresetRows(TBalancePreset preset, const std::array<std::string, 3>& labels) {
  switch (preset) {
    case TBalancePreset::Exposure: return {NamedRow("black-point"), NamedRow("white-point"), NamedRow("gamma")};
    case TBalancePreset::BrightnessContrast: return {NamedRow("brightness"), NamedRow("contrast"), HiddenRow()};
    case TBalancePreset::UserDefined:
    case TBalancePreset::Expression: return {HiddenRow(), HiddenRow(), HiddenRow()};
    // Every other preset gets one row per channel, labelled after the current model.
    default: break;
  }
  std::array<TBalanceRow, 3> rows;
  for (size_t i = 0; i < 3; ++i) {
    TBalanceRow& row = rows[i];
    row.Label = labels[i];
    // Threshold keeps the default ±255 ranges but starts each row at 127.
    if (preset == TBalancePreset::Threshold) row.Default = 127;
    if (preset == TBalancePreset::Gamma) {
      // Gamma edits 0 to 10 with a slider of 0 to 2.25, starts at 1 and shows two decimals.
      row = TBalanceRow{labels[i], 0, 10, 0, 2.25, 1, 2};
    } else if (preset == TBalancePreset::HistogramEqualization || preset == TBalancePreset::Quantizer) {
      row = TBalanceRow{labels[i], 0, 256, 0, 256, 64, 0};
    }
  }
  return rows;
}

}  // namespace

std::string BalancePresetName(TBalancePreset preset) {
  // The preset's enum value doubles as its index into the "preset" parameter's choices.
  return std::string(ChoiceText(Parameter("preset"), static_cast<int32_t>(preset)));
}

std::string ControlPointsText(const std::vector<TControlPoint>& points) {
  std::string text;
  for (const TControlPoint& point : points) {
    if (!text.empty()) text += ' ';
    // Points are separated by one space and coordinates by a comma; an empty list gives an empty
    // string.
    text += std::to_string(point.X) + ',' + std::to_string(point.Y);
  }
  return text;
}

TColorBalanceDialogModel::TColorBalanceDialogModel() {
  // Sets the channel mask for the default model, then lets Exposure fill rows_ so the rows are
  // never read unset.
  settings_.Channels = ModelChannels(settings_.Model);
  SetPreset(TBalancePreset::Exposure);
}

void TColorBalanceDialogModel::SetModel(TBalanceModel model) {
  // The mask is reset only on a real model change, so re-selecting the same model keeps the user's
  // checks.
  if (model != settings_.Model) settings_.Channels = ModelChannels(model);
  settings_.Model = model;
  const TBalancePreset preset =
      ModelOffersPreset(model, settings_.Preset) ? settings_.Preset : TBalancePreset::Exposure;
  // Runs even for an unchanged preset, so the rows go back to their defaults and take the new
  // model's labels.
  SetPreset(preset);
}

void TColorBalanceDialogModel::SetPreset(TBalancePreset preset) {
  if (!ModelOffersPreset(settings_.Model, preset)) return;
  settings_.Preset = preset;
  rows_ = PresetRows(preset, ChannelLabels());
  // Every row, hidden ones included, starts at its row's default; a hidden row starts at 0.
  for (size_t i = 0; i < 3; ++i) settings_.Rows[i] = rows_[i].Default;
  // Switching to a preset without the lock also clears it, so SetRowValue never spreads values
  // there.
  if (!LockOffered()) locked_ = false;
}

void TColorBalanceDialogModel::StartWhiteBalance(const std::array<double, 3>& rows) {
  SetModel(TBalanceModel::RGB);
  SetPreset(TBalancePreset::Scale);
  for (size_t i = 0; i < 3; ++i) {
    // The range is widened instead of the value being clamped: with an edit maximum of 2, a row of
    // 2.6 raises the maximum to 2.6.
    rows_[i].EditMinimum = std::min(rows_[i].EditMinimum, rows[i]);
    rows_[i].EditMaximum = std::max(rows_[i].EditMaximum, rows[i]);
    settings_.Rows[i] = rows[i];
  }
}

std::vector<TBalancePreset> TColorBalanceDialogModel::OfferedPresets() const {
  std::vector<TBalancePreset> presets;
  const TParameterSpec& spec = Parameter("preset");
  // Each choice index is taken as a preset value, so the offered list keeps the choices' order.
  for (size_t i = 0; i < spec.choices.size(); ++i) {
    const auto preset = static_cast<TBalancePreset>(i);
    if (ModelOffersPreset(settings_.Model, preset)) presets.push_back(preset);
  }
  return presets;
}

void TColorBalanceDialogModel::SetRowValue(size_t index, double value) {
  const TBalanceRow& row = rows_.at(index);
  if (row.Label.empty()) return;
  value = std::clamp(value, row.EditMinimum, row.EditMaximum);
  if (!locked_) {
    settings_.Rows[index] = value;
    return;
  }
  // With the lock on, entering 40 on row 0 sets each row to 40, clamped to that row's own range.
  for (size_t i = 0; i < 3; ++i) settings_.Rows[i] = std::clamp(value, rows_[i].EditMinimum, rows_[i].EditMaximum);
}

bool TColorBalanceDialogModel::LockOffered() const {
  const TBalancePreset preset = settings_.Preset;
  // Keep and Replace act per channel but never offer the lock.
  return IsPerChannelPreset(preset) && preset != TBalancePreset::Keep && preset != TBalancePreset::Replace;
}

void TColorBalanceDialogModel::MidScale() {
  const std::array<double, 3> rows = MidScaleRows(settings_.Rows);
  // Each rescaled value is clamped into its row's edit range.
  for (size_t i = 0; i < 3; ++i) settings_.Rows[i] = std::clamp(rows[i], rows_[i].EditMinimum, rows_[i].EditMaximum);
}

void TColorBalanceDialogModel::SetChannelChecked(size_t channel, bool checked) {
  // The channel is a bit index: channel 2 toggles the bit of value 4.
  const uint32_t bit = 1u << channel;
  settings_.Channels = checked ? settings_.Channels | bit : settings_.Channels & ~bit;
}

bool TColorBalanceDialogModel::ChannelBoxesShown() const { return !IsPerChannelPreset(settings_.Preset); }

std::array<std::string, 3> TColorBalanceDialogModel::ChannelLabels() const {
  switch (settings_.Model) {
    case TBalanceModel::RGB: return {"Red:", "Green:", "Blue:"};
    case TBalanceModel::CMY: return {"Cyan:", "Magenta:", "Yellow:"};
    case TBalanceModel::YCbCr: return {"Luminance:", "Chrominance (b):", "Chrominance (r):"};
    case TBalanceModel::YIQ: return {"Luminance:", "Chrominance (I):", "Chrominance (Q):"};
    case TBalanceModel::Lab: return {"L ", "a* ", "b* "};
    case TBalanceModel::HSI: return {"Hue:", "Saturation:", "Intensity:"};
  }
  // Reached only for a model value not listed above; all three labels are then empty, which hides
  // every row.
  return {};
}

TColorBalanceSettings TColorBalanceDialogModel::Settings() const {
  TColorBalanceSettings settings = settings_;
  // The points live in curve_, not in settings_, so they are copied in on each call.
  settings.Points = curve_.Points();
  return settings;
}

void TColorBalanceDialogModel::StoreInto(TParameterValues& values) const {
  values.SetNumber("model", static_cast<int32_t>(settings_.Model));
  values.SetNumber("preset", static_cast<int32_t>(settings_.Preset));
  // Exposure and brightness/contrast write their own parameter names; every other preset uses
  // row-1 to row-3.
  if (settings_.Preset == TBalancePreset::Exposure) {
    values.SetNumber("black-point", settings_.Rows[0]);
    values.SetNumber("white-point", settings_.Rows[1]);
    values.SetNumber("gamma", settings_.Rows[2]);
  } else if (settings_.Preset == TBalancePreset::BrightnessContrast) {
    values.SetNumber("brightness", settings_.Rows[0]);
    values.SetNumber("contrast", settings_.Rows[1]);
  } else {
    values.SetNumber("row-1", settings_.Rows[0]);
    values.SetNumber("row-2", settings_.Rows[1]);
    values.SetNumber("row-3", settings_.Rows[2]);
  }
  values.SetNumber("channels", settings_.Channels);
  values.SetText("points", ControlPointsText(curve_.Points()));
  values.SetText("map-function", settings_.Expression);
  values.SetNumber("color-range-0-1", settings_.ColorRange01 ? 1 : 0);
}

}  // namespace pixtrel
