/*
 * Builds the colour balance dialog on the base parameter form. It has three value rows shaped by
 * the balance model, a hidden revision parameter, model and preset boxes, channel boxes, lock and
 * mid-scale controls, an expression row and the curve panel. Every user edit updates model_ and
 * then calls Changed, which copies the model's settings into the state shared with the preview
 * filter, redraws the curves and bumps the hidden parameter. ShowModel writes the model back into
 * the widgets with showing_ set, so the widgets' own handlers ignore those changes. The refresh
 * callback given to the base form also rebuilds the result histograms.
 */
#include "app/ui/dialogs/ColorBalanceForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/ui/dialogs/BalanceCurvePanel.h"
#include "app/ui/dialogs/DialogWidgets.h"
#include "app/ui/shell/QtText.h"
#include "processing/tone/ColorBalancePreview.h"
#include "processing/tone/ColorMapper.h"

namespace pixtrel {

TBalancePreviewState::TBalancePreviewState() = default;
TBalancePreviewState::~TBalancePreviewState() = default;

namespace {

// The row specs and the labels of the model and preset boxes come from the parameters of the
// ColorBalanceAndCurves command, looked up by name.
const TParameterSpec& BalanceParameter(std::string_view name) {
  return CommandParameter(TCommandId::ColorBalanceAndCurves, name);
}

constexpr size_t kRevisionParameter = 3;

// The preview: the whole operation on a copy of the original with the published settings.
TPreviewFilter BalanceFilter(std::shared_ptr<TBalancePreviewState> state) {
  // The parameter vector is ignored; the hidden parameter only triggers the run, and the settings
  // come from the shared state.
  return [state](const TLinearBitmap& original, TLinearBitmap& dest, const std::vector<double>&,
                 const std::atomic<bool>&) {
    // The settings are copied under Lock, and the lock is released before the preview work, so
    // Changed waits only for this copy.
    TColorBalanceSettings settings;
    {
      std::lock_guard<std::mutex> guard(state->Lock);
      settings = state->Settings;
    }
    // PreviewLock guards the cached TColorBalancePreview. It is rebuilt only when none exists or
    // the original bitmap's address changes, and otherwise it is reused across previews.
    std::lock_guard<std::mutex> guard(state->PreviewLock);
    if (state->Original != &original || !state->Preview) {
      state->Preview = std::make_unique<TColorBalancePreview>(original);
      state->Original = &original;
    }
    state->Preview->Apply(settings, 0, dest);
  };
}

// Curve colours of each model's three tables.
std::array<QColor, 3> CurveColors(TBalanceModel model) {
  switch (model) {
    case TBalanceModel::RGB: return {QColor(0xFF, 0, 0), QColor(0, 0x80, 0), QColor(0, 0, 0xFF)};
    case TBalanceModel::CMY: return {QColor(0, 0xFF, 0xFF), QColor(0xFF, 0, 0xFF), QColor(0xFF, 0xFF, 0)};
    case TBalanceModel::YCbCr: return {QColor(0, 0, 0), QColor(0, 0, 0xFF), QColor(0xFF, 0, 0)};
    case TBalanceModel::YIQ: return {QColor(0, 0, 0), QColor(0xFF, 0x80, 0), QColor(0x80, 0, 0x80)};
    case TBalanceModel::Lab: return {QColor(0, 0, 0), QColor(0xFF, 0, 0xFF), QColor(0xFF, 0x80, 0)};
    case TBalanceModel::HSI: return {QColor(0, 0x80, 0), QColor(0, 0, 0), QColor(0xC0, 0xC0, 0xC0)};
  }
  // This return is reached only for a value outside the listed models and gives default colours.
  return {};
}

}  // namespace

TColorBalanceForm::TColorBalanceForm(TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner)
    : TColorBalanceForm(target, owner, std::move(refreshOwner), std::make_shared<TBalancePreviewState>()) {}

TColorBalanceForm::TColorBalanceForm(TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner,
                                     std::shared_ptr<TBalancePreviewState> state)
    : TImageManipulationBaseForm("Color balance", "TColorBalanceForm",
                                 {PreviewParameter(BalanceParameter("black-point")),
                                  PreviewParameter(BalanceParameter("white-point")),
                                  PreviewParameter(BalanceParameter("gamma")),
                                  {"", 0, 1e9, 0}},
                                 BalanceFilter(state), true, target, owner,
                                 [this, refreshOwner] {
                                   // Besides the caller's refresh, each refresh redraws the result
                                   // histograms. The lambda captures this before state_ and
                                   // target_ are initialised.
                                   if (refreshOwner) refreshOwner();
                                   ShowResultHistograms();
                                 }),
      state_(std::move(state)),
      target_(target) {
  // The shared settings are seeded before any preview reads them.
  state_->Settings = model_.Settings();
  BuildControls();
  ShowModel();
}

void TColorBalanceForm::BuildControls() {
  auto* grid = static_cast<QGridLayout*>(layout());
  auto* buttons = findChild<QDialogButtonBox*>();

  auto* top = new QHBoxLayout;
  modelBox_ = new QComboBox;
  modelBox_->setObjectName("ColorModelBox");
  const TParameterSpec& model = BalanceParameter("model");
  // Each item's data is its choice index, which the handler casts to TBalanceModel, and ShowModel
  // selects items by the model's integer value. The choice order must therefore match the enum
  // order.
  for (size_t i = 0; i < model.choices.size(); ++i) modelBox_->addItem(ChoiceItemText(model.choices[i]), int(i));
  presetBox_ = new QComboBox;
  presetBox_->setObjectName("PresetCurveBox");
  auto* modelLabel = new QLabel("Color &model:");  // the parameter's label with an accelerator
  modelLabel->setBuddy(modelBox_);
  top->addWidget(modelLabel);
  top->addWidget(modelBox_);
  top->addWidget(new QLabel(ParameterLabel(BalanceParameter("preset"))));
  top->addWidget(presetBox_, 1);
  grid->addLayout(top, 4, 0, 1, 3);

  auto* channels = new QHBoxLayout;
  for (size_t i = 0; i < 3; ++i) {
    channelBoxes_[i] = new QCheckBox;
    channels->addWidget(channelBoxes_[i]);
    connect(channelBoxes_[i], &QCheckBox::toggled, this, [this, i](bool checked) {
      // ShowModel sets showing_ while it changes the checks, so only user toggles reach the model.
      if (showing_) return;
      model_.SetChannelChecked(i, checked);
      Changed();
    });
  }
  lockBox_ = new QCheckBox("Lock");
  midScale_ = new QPushButton("Mid scale");
  midScale_->setToolTip("Center values around 0 so that image brightness is retained");
  channels->addWidget(lockBox_);
  channels->addWidget(midScale_);
  channels->addStretch();
  grid->addLayout(channels, 5, 0, 1, 3);

  expressionRow_ = new QWidget;
  auto* expression = new QHBoxLayout(expressionRow_);
  expression->setContentsMargins(0, 0, 0, 0);
  expressionBox_ = new QComboBox;
  expressionBox_->setEditable(true);
  // The box is editable, so typed text also arrives through currentTextChanged.
  expressionBox_->addItems({"abs(x-0.499)*2", ":s=s*(x>0)+hx; s/count", "x+(x=0)-(x=1)", "x"});
  colorRangeBox_ = new QCheckBox("Color range [0;1]");
  colorRangeBox_->setChecked(true);
  expression->addWidget(new QLabel("Map function:"));
  expression->addWidget(expressionBox_, 1);
  expression->addWidget(colorRangeBox_);
  grid->addWidget(expressionRow_, 6, 0, 1, 3);

  panel_ = new TBalanceCurvePanel;
  infoLabel_ = new QLabel;
  infoLabel_->setObjectName("HistogramInfoLabel");
  infoLabel_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  grid->addWidget(panel_, 7, 0, 1, 2);
  grid->addWidget(infoLabel_, 7, 2);
  grid->addWidget(buttons, 8, 0, 1, 3);

  connect(modelBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (showing_ || index < 0) return;
    model_.SetModel(static_cast<TBalanceModel>(modelBox_->itemData(index).toInt()));
    // The scales are zeroed so that ShowResultHistograms recomputes them for the new model;
    // otherwise they stay fixed.
    histogramScales_ = {};
    ShowModel();
  });
  connect(presetBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (showing_ || index < 0) return;
    model_.SetPreset(static_cast<TBalancePreset>(presetBox_->itemData(index).toInt()));
    ShowModel();
  });
  for (size_t i = 0; i < 3; ++i) {
    // The base form moves the edit with its track bar, so the edit reports both.
    connect(RowEdit(i), &QDoubleSpinBox::valueChanged, this, [this, i](double value) {
      if (showing_) return;
      model_.SetRowValue(i, value);
      // With the lock on, the model may move the other rows. Their edits are updated with showing_
      // set, so those changes do not recurse into this handler.
      if (model_.Locked()) {
        showing_ = true;
        for (size_t other = 0; other < 3; ++other)
          if (other != i) ShowValue(other, model_.RowValue(other));
        showing_ = false;
      }
      Changed();
    });
  }
  // The Reset button is found by its text, "&Reset", among the base form's buttons.
  for (QPushButton* button : buttons->findChildren<QPushButton*>())
    if (button->text() == "&Reset")
      connect(button, &QPushButton::clicked, this, [this] {
        ResetModel();
        ShowModel();
      });
  // Locking changes no settings, so it neither calls Changed nor schedules a preview.
  connect(lockBox_, &QCheckBox::toggled, this, [this](bool checked) { model_.SetLocked(checked); });
  connect(midScale_, &QPushButton::clicked, this, [this] {
    model_.MidScale();
    ShowModel();
  });
  connect(expressionBox_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    if (showing_) return;
    model_.SetExpression(text.toStdString());
    Changed();
  });
  connect(colorRangeBox_, &QCheckBox::toggled, this, [this](bool checked) {
    model_.SetColorRange01(checked);
    Changed();
  });
  connect(panel_, &TBalanceCurvePanel::Pressed, this, [this](int x, int y) {
    // Curve edits are taken only in the user-defined preset; in other presets the panel's clicks
    // are ignored.
    if (model_.Preset() != TBalancePreset::UserDefined) return;
    model_.Curve().Press(x, y);
    Changed();
  });
  connect(panel_, &TBalanceCurvePanel::Dragged, this, [this](int x, int y) {
    if (model_.Preset() != TBalancePreset::UserDefined) return;
    model_.Curve().Drag(x, y);
    Changed();
  });
  connect(panel_, &TBalanceCurvePanel::DeleteRequested, this, [this](int x, int y) {
    if (model_.Preset() != TBalancePreset::UserDefined) return;
    // A right click first presses at the clicked levels and then deletes the selected point.
    model_.Curve().Press(x, y);
    model_.Curve().DeleteSelected();
    Changed();
  });
}

void TColorBalanceForm::ShowModel() {
  showing_ = true;
  // The model box is selected by the model's integer value, which matches the item data set in
  // BuildControls.
  modelBox_->setCurrentIndex(static_cast<int>(model_.Model()));
  // The preset box is rebuilt for each model. Clearing it emits an index of -1, which the handler
  // ignores through both showing_ and the index check.
  presetBox_->clear();
  for (TBalancePreset preset : model_.OfferedPresets()) {
    presetBox_->addItem(ToQt(BalancePresetName(preset)), static_cast<int>(preset));
    if (preset == model_.Preset()) presetBox_->setCurrentIndex(presetBox_->count() - 1);
  }
  for (size_t i = 0; i < 3; ++i) {
    const TBalanceRow& row = model_.Rows()[i];
    // A row whose label is empty is hidden but still configured with the model's value.
    const bool shown = !row.Label.empty();
    ShowRow(i, shown);
    ConfigureRow(i, {QString::fromStdString(row.Label), row.SliderMinimum, row.SliderMaximum, row.Default},
                 row.EditMinimum, row.EditMaximum, row.Decimals, model_.RowValue(i));
  }
  const std::array<std::string, 3> labels = model_.ChannelLabels();
  for (size_t i = 0; i < 3; ++i) {
    std::string caption = labels[i];
    caption.pop_back();  // the label without its final ":" or blank
    channelBoxes_[i]->setText(QString::fromStdString(caption));
    channelBoxes_[i]->setChecked(model_.ChannelChecked(i));
    channelBoxes_[i]->setVisible(model_.ChannelBoxesShown());
  }
  const bool expression = model_.Preset() == TBalancePreset::Expression;
  expressionRow_->setVisible(expression);
  lockBox_->setVisible(model_.LockOffered());
  lockBox_->setChecked(model_.Locked());
  // Mid scale is offered only for preset values 2 to 8, 10 and 11, and only in the RGB and CMY
  // models.
  const auto preset = static_cast<int32_t>(model_.Preset());
  const bool perChannelShift = (preset >= 2 && preset <= 8) || preset == 10 || preset == 11;
  midScale_->setVisible(perChannelShift &&
                        (model_.Model() == TBalanceModel::RGB || model_.Model() == TBalanceModel::CMY));
  showing_ = false;
  // Changed runs after showing_ is cleared, so the settings are published and a preview is
  // scheduled once per ShowModel.
  Changed();
}

void TColorBalanceForm::ResetModel() {
  // Reset checks every channel, then sets the current model and preset again.
  for (size_t i = 0; i < 3; ++i) model_.SetChannelChecked(i, true);
  model_.SetModel(model_.Model());  // the model's switchable channels
  model_.SetPreset(model_.Preset());
}

void TColorBalanceForm::Changed() {
  {
    std::lock_guard<std::mutex> guard(state_->Lock);
    // The settings are copied under the same Lock that the preview filter uses to read them.
    state_->Settings = model_.Settings();
  }
  ShowCurves();
  // The rising hidden parameter is what schedules the preview; the settings travel through the
  // shared state.
  revision_ += 1;
  Controller().SetParam(kRevisionParameter, revision_);
}

int32_t TColorBalanceForm::PreviewSplitRuns() const {
  // The count is read under PreviewLock and is 0 when no preview has been built yet.
  std::lock_guard<std::mutex> guard(state_->PreviewLock);
  return state_->Preview ? state_->Preview->SplitRuns() : 0;
}

void TColorBalanceForm::ShowCurves() {
  // The tables drawn here need only the histograms for equalisation and the formula; the
  // preview computes its own from the planes.
  TPlaneHistograms histograms{};
  const TColorBalanceSettings settings = model_.Settings();
  const auto preset = settings.Preset;
  const TLinearBitmap& original = target_;
  // Only equalisation and expression presets need plane histograms; for the others the histograms
  // stay zero.
  if (preset == TBalancePreset::HistogramEqualization || preset == TBalancePreset::Expression) {
    const std::array<TLinearBitmap, 3> planes = SplitBalancePlanes(original, settings.Model);
    for (size_t i = 0; i < 3; ++i) BuildHistogram(histograms[i], planes[i], kChannelAllBytes);
  }
  // The pixel count is formed in 64 bits: 50000 x 50000 = 2.5e9 would overflow a 32-bit int.
  const TBalanceTables tables = ColorBalanceTables(settings, histograms, int64_t{original.Width()} * original.Height());
  panel_->SetCurves(tables, CurveColors(settings.Model));
  panel_->SetPoints(preset == TBalancePreset::UserDefined ? model_.Curve().Points() : std::vector<TControlPoint>{});
}

void TColorBalanceForm::ShowResultHistograms() {
  // Histograms are skipped until the panel exists and while the target has no image.
  if (panel_ == nullptr || !target_.HasImage()) return;
  std::array<THistogram, 3> histograms;
  const int32_t channels[3] = {kChannelRed, kChannelGreen, kChannelBlue};
  THistogram summed;
  std::array<bool, 3> shown{};
  for (size_t i = 0; i < 3; ++i) {
    BuildHistogram(histograms[i], target_, channels[i]);
    // A scale is fixed at the channel's tallest bin the first time, with a floor of 1. A channel
    // whose tallest bin is 4000 keeps scale 4000 until the model changes, so later previews are
    // drawn against the same height.
    if (histogramScales_[i] == 0) histogramScales_[i] = std::max<uint64_t>(HistogramMax(histograms[i]), 1);
    // Outside RGB all three histograms are drawn; in RGB only the checked channels are.
    shown[i] = model_.Model() != TBalanceModel::RGB || model_.ChannelChecked(i);
    // When channel boxes are shown, unchecked channels are left out of the summed statistics.
    if (model_.ChannelBoxesShown() && !model_.ChannelChecked(i)) continue;
    for (size_t level = 0; level < 256; ++level) summed.Bins[level] += histograms[i].Bins[level];
    summed.Total += histograms[i].Total;
  }
  panel_->SetHistograms(histograms, histogramScales_, shown);
  // The statistics text is built from the sum of the included channels, one item per line.
  infoLabel_->setText(QString::fromStdString(ColorMapperStatisticsText(HistogramStats(summed), "\n")));
}

void TColorBalanceForm::accept() {
  // The preview goes; the operation itself runs once more from the settings.
  Controller().Cancel();
  // The owner refresh also redraws the result histograms through the callback given to the base
  // form.
  RefreshOwner();
  TStyleForm::accept();
}

}  // namespace pixtrel
