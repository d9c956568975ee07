#include "app/operations/dialogs/ColorBalanceDialogModel.h"

#include <algorithm>

#include "image/Histogram.h"

namespace pixtrel {

namespace {

constexpr int32_t kPresetCount = 16;

// Positions of the "color-balance-and-curves" parameters (OperationCatalogue.cpp).
enum TBalanceValue : size_t {
  kModelValue,
  kPresetValue,
  kBlackPointValue,
  kWhitePointValue,
  kGammaValue,
  kBrightnessValue,
  kContrastValue,
  kRow1Value,
  kChannelsValue = 10,
  kColorRangeValue = 13,
};

bool IsPerChannelPreset(TBalancePreset preset) {
  const auto index = static_cast<int32_t>(preset);
  return index >= 2 && index <= 13;
}

TBalanceRow HiddenRow() { return TBalanceRow{}; }

// The rows a preset shows, with the model's channel labels for the per-channel presets.
std::array<TBalanceRow, 3> PresetRows(TBalancePreset preset, const std::array<std::string, 3>& labels) {
  switch (preset) {
    case TBalancePreset::Exposure:
      return {TBalanceRow{"Black point:", -85, 255, -85, 255, 0, 0},
              TBalanceRow{"White point:", 0, 340, 0, 340, 255, 0}, TBalanceRow{"Gamma:", 0, 10, 0, 4, 1, 2}};
    case TBalancePreset::BrightnessContrast:
      return {TBalanceRow{"Brightness:", -255, 255, -64, 64, 0, 0}, TBalanceRow{"Contrast:", -255, 255, -64, 64, 0, 0},
              HiddenRow()};
    case TBalancePreset::UserDefined:
    case TBalancePreset::Expression: return {HiddenRow(), HiddenRow(), HiddenRow()};
    default: break;
  }
  std::array<TBalanceRow, 3> rows;
  for (size_t i = 0; i < 3; ++i) {
    TBalanceRow& row = rows[i];
    row.Label = labels[i];
    if (preset == TBalancePreset::Threshold) row.Default = 127;
    if (preset == TBalancePreset::Gamma) {
      row = TBalanceRow{labels[i], 0, 10, 0, 2.25, 1, 2};
    } else if (preset == TBalancePreset::HistogramEqualization || preset == TBalancePreset::Quantizer) {
      row = TBalanceRow{labels[i], 0, 256, 0, 256, 64, 0};
    }
  }
  return rows;
}

}  // namespace

const char* BalancePresetName(TBalancePreset preset) {
  static constexpr const char* kNames[kPresetCount] = {"Exposure",
                                                       "Brightness & contrast",
                                                       "Shadow",
                                                       "Midtone",
                                                       "Highlight",
                                                       "Scale",
                                                       "WB min",
                                                       "Add",
                                                       "Threshold",
                                                       "Gamma",
                                                       "Keep",
                                                       "Replace",
                                                       "Histogram equalization",
                                                       "Quantizer",
                                                       "User defined",
                                                       "Expression"};
  return kNames[static_cast<int32_t>(preset)];
}

const char* BalanceModelName(TBalanceModel model) {
  static constexpr const char* kNames[] = {"RGB", "CMY", "YCbCr", "YIQ", "Lab", "HSI"};
  return kNames[static_cast<int32_t>(model)];
}

std::string ControlPointsText(const std::vector<TControlPoint>& points) {
  std::string text;
  for (const TControlPoint& point : points) {
    if (!text.empty()) text += ' ';
    text += std::to_string(point.X) + ',' + std::to_string(point.Y);
  }
  return text;
}

TColorBalanceDialogModel::TColorBalanceDialogModel() {
  settings_.Channels = ModelChannels(settings_.Model);
  SetPreset(TBalancePreset::Exposure);
}

void TColorBalanceDialogModel::SetModel(TBalanceModel model) {
  if (model != settings_.Model) settings_.Channels = ModelChannels(model);
  settings_.Model = model;
  const TBalancePreset preset =
      ModelOffersPreset(model, settings_.Preset) ? settings_.Preset : TBalancePreset::Exposure;
  SetPreset(preset);
}

void TColorBalanceDialogModel::SetPreset(TBalancePreset preset) {
  if (!ModelOffersPreset(settings_.Model, preset)) return;
  settings_.Preset = preset;
  rows_ = PresetRows(preset, ChannelLabels());
  for (size_t i = 0; i < 3; ++i) settings_.Rows[i] = rows_[i].Default;
  if (!LockOffered()) locked_ = false;
}

void TColorBalanceDialogModel::StartWhiteBalance(const std::array<double, 3>& rows) {
  SetModel(TBalanceModel::RGB);
  SetPreset(TBalancePreset::Scale);
  for (size_t i = 0; i < 3; ++i) {
    rows_[i].EditMinimum = std::min(rows_[i].EditMinimum, rows[i]);
    rows_[i].EditMaximum = std::max(rows_[i].EditMaximum, rows[i]);
    settings_.Rows[i] = rows[i];
  }
}

std::vector<TBalancePreset> TColorBalanceDialogModel::OfferedPresets() const {
  std::vector<TBalancePreset> presets;
  for (int32_t i = 0; i < kPresetCount; ++i) {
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
  for (size_t i = 0; i < 3; ++i) settings_.Rows[i] = std::clamp(value, rows_[i].EditMinimum, rows_[i].EditMaximum);
}

bool TColorBalanceDialogModel::LockOffered() const {
  const TBalancePreset preset = settings_.Preset;
  return IsPerChannelPreset(preset) && preset != TBalancePreset::Keep && preset != TBalancePreset::Replace;
}

void TColorBalanceDialogModel::MidScale() {
  const std::array<double, 3> rows = MidScaleRows(settings_.Rows);
  for (size_t i = 0; i < 3; ++i) settings_.Rows[i] = std::clamp(rows[i], rows_[i].EditMinimum, rows_[i].EditMaximum);
}

void TColorBalanceDialogModel::SetChannelChecked(size_t channel, bool checked) {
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
  return {};
}

TColorBalanceSettings TColorBalanceDialogModel::Settings() const {
  TColorBalanceSettings settings = settings_;
  settings.Points = curve_.Points();
  return settings;
}

void TColorBalanceDialogModel::StoreInto(TParameterValues& values) const {
  values.SetNumber(kModelValue, static_cast<int32_t>(settings_.Model));
  values.SetNumber(kPresetValue, static_cast<int32_t>(settings_.Preset));
  if (settings_.Preset == TBalancePreset::Exposure) {
    values.SetNumber(kBlackPointValue, settings_.Rows[0]);
    values.SetNumber(kWhitePointValue, settings_.Rows[1]);
    values.SetNumber(kGammaValue, settings_.Rows[2]);
  } else if (settings_.Preset == TBalancePreset::BrightnessContrast) {
    values.SetNumber(kBrightnessValue, settings_.Rows[0]);
    values.SetNumber(kContrastValue, settings_.Rows[1]);
  } else {
    for (size_t i = 0; i < 3; ++i) values.SetNumber(kRow1Value + i, settings_.Rows[i]);
  }
  values.SetNumber(kChannelsValue, settings_.Channels);
  values.Set("points", ControlPointsText(curve_.Points()));
  values.Set("map-function", settings_.Expression);
  values.SetNumber(kColorRangeValue, settings_.ColorRange01 ? 1 : 0);
}

}  // namespace pixtrel
