/*
 * Builds the "Color matcher" dialog on the shared preview form. Three hidden parameter rows hold
 * the target mean colour, the colour model and a packed flags value. The form's own combo boxes
 * and check boxes write those rows through the controller. The preview filter turns the rows plus
 * the captured source colour into the ColorMatching command's parameter values and runs that
 * command's handler on a copy of the original bitmap. StoreInto builds the same values for the
 * real command, and ColorMatchCandidates gathers the other windows whose selection can serve as
 * the target.
 */
#include "app/ui/dialogs/ColorMatcherForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QPushButton>
#include <cmath>

#include "app/operations/catalogue/CommandId.h"
#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/catalogue/ParameterValues.h"
#include "app/operations/handlers/SelectionBounds.h"
#include "app/operations/preview/HandlerPreview.h"
#include "app/ui/dialogs/DialogWidgets.h"
#include "app/ui/document/PlainImageWindow.h"
#include "app/ui/shell/OpenImageWindows.h"
#include "processing/reduction/ColorMatching.h"

namespace pixtrel {

namespace {

// The dialog's three rows are hidden; its own controls set them.
constexpr size_t kTargetRow = 0;
constexpr size_t kModelRow = 1;
// The flags row packs both check boxes into one number. Gamma mapping adds 1 and keeping the light
// adds 2, so both checked gives 3 and neither gives 0.
constexpr size_t kFlagsRow = 2;  // 1: gamma mapping, 2: maintain light
constexpr int32_t kGammaFlag = 1;
constexpr int32_t kLightFlag = 2;

const TParameterSpec& MatchingParameter(std::string_view name) {
  return CommandParameter(TCommandId::ColorMatching, name);
}

// The command's parameters from the dialog's rows and the source colour.
TParameterValues MatchingValues(const std::vector<double>& rows, TColor source) {
  TParameterValues values(CommandRow(TCommandId::ColorMatching).parameters);
  // Rows are doubles, so the flags are rounded back to an integer before the bits are tested. For
  // example, 3.0 becomes 3, which sets both gamma-mapping and maintain-light to 1.
  const auto flags = static_cast<int32_t>(std::lround(rows[kFlagsRow]));
  values.SetNumber("target-color", rows[kTargetRow]);
  values.SetNumber("color-model", rows[kModelRow]);
  values.SetNumber("gamma-mapping", (flags & kGammaFlag) != 0 ? 1 : 0);
  values.SetNumber("maintain-light", (flags & kLightFlag) != 0 ? 1 : 0);
  values.SetNumber("source-color", source);
  return values;
}

TPreviewFilter MatchingFilter(TColor source) {
  // The source colour is captured by value, so every preview run uses the colour given at
  // construction. The cancel flag passed to the filter is not consulted.
  return [source](const TLinearBitmap& original, TLinearBitmap& dest, const std::vector<double>& rows,
                  const std::atomic<bool>&) {
    RunHandlerOnCopy(TCommandId::ColorMatching, MatchingValues(rows, source), original, dest);
  };
}

}  // namespace

TColorMatcherForm::TColorMatcherForm(TColor source, QList<TMatchCandidate> candidates, TLinearBitmap& target,
                                     QWidget* owner, std::function<void()> refreshOwner)
    : TImageManipulationBaseForm("Color matcher", "TColorMatcherForm",
                                 {PreviewParameter(MatchingParameter("target-color")),
                                  PreviewParameter(MatchingParameter("color-model")),
                                  {"", 0, 3, kLightFlag}},
                                 MatchingFilter(source), false, target, owner, std::move(refreshOwner)),
      source_(source),
      candidates_(std::move(candidates)),
      images_(new QComboBox),
      models_(new QComboBox),
      gamma_(new QCheckBox(tr("&Gamma mapping"))),
      light_(new QCheckBox(tr("Maintain &light"))) {
  setObjectName("ColorMatcherForm");
  // All three rows are hidden; their values come only from the controls added below.
  for (size_t i = 0; i < 3; ++i) HideRow(i);
  images_->setObjectName("ImageComboBox");
  for (const TMatchCandidate& candidate : candidates_) images_->addItem(candidate.name);
  models_->setObjectName("ColorModelBox");
  for (const TParameterChoice& model : MatchingParameter("color-model").choices)
    models_->addItem(ChoiceItemText(model));
  gamma_->setObjectName("GammaCheckBox");
  light_->setObjectName("LightCheckBox");
  // The light box is checked before SetFlags runs, so the first flags value written is 2.
  light_->setChecked(true);
  // Every opening starts at the first image, RGB, no gamma mapping and the light kept.
  SetTargetFromChoice();
  // Row value 0 matches the model combo's first item, which is its current index after filling.
  Controller().SetParam(kModelRow, 0);
  SetFlags();
  // The signals are connected after the initial values are set. currentIndexChanged fires only on
  // later changes, so the rows above are written explicitly.
  connect(images_, &QComboBox::currentIndexChanged, this, [this] { SetTargetFromChoice(); });
  connect(models_, &QComboBox::currentIndexChanged, this,
          [this](int index) { Controller().SetParam(kModelRow, index); });
  connect(gamma_, &QCheckBox::toggled, this, [this] { SetFlags(); });
  connect(light_, &QCheckBox::toggled, this, [this] { SetFlags(); });

  // The controls go above the buttons; "&Reset" has no values of its own to go back to here.
  auto* grid = static_cast<QGridLayout*>(layout());
  auto* buttons = findChild<QDialogButtonBox*>();
  for (QAbstractButton* button : buttons->buttons())
    if (buttons->buttonRole(button) == QDialogButtonBox::ResetRole) button->hide();
  grid->removeWidget(buttons);
  auto* fields = new QFormLayout;
  fields->addRow(tr("Other &image:"), images_);
  fields->addRow(tr("Color &model:"), models_);
  fields->addRow(gamma_);
  fields->addRow(light_);
  grid->addLayout(fields, 3, 0, 1, 3);
  grid->addWidget(buttons, 4, 0, 1, 3);
}

void TColorMatcherForm::SetTargetFromChoice() {
  const int index = images_->currentIndex();
  // An empty combo gives index -1. In that case, or for any index outside the list, the target row
  // keeps its previous value.
  if (index < 0 || index >= candidates_.size()) return;
  Controller().SetParam(kTargetRow, candidates_[index].mean);
}

void TColorMatcherForm::SetFlags() {
  // For example, gamma unchecked and light checked gives 0 | 2 = 2.
  Controller().SetParam(kFlagsRow, (gamma_->isChecked() ? kGammaFlag : 0) | (light_->isChecked() ? kLightFlag : 0));
}

void TColorMatcherForm::StoreInto(TParameterValues& values) const {
  // Reads back the rows the controller holds, so the stored values are the ones the last preview
  // used.
  values = MatchingValues({Param(kTargetRow), Param(kModelRow), Param(kFlagsRow)}, source_);
}

void TColorMatcherForm::accept() {
  TImageManipulationBaseForm::accept();
  if (result() != QDialog::Accepted) return;  // the preview failed: the dialog stays open
  // The preview goes; the command itself runs once more from the values, with its undo step.
  Controller().Cancel();
  RefreshOwner();
}

QList<TMatchCandidate> ColorMatchCandidates(const QMdiArea& workspace, const TPlainImageWindow* except) {
  QList<TMatchCandidate> candidates;
  // A window is skipped when it is the excepted one, has no rectangle selection, holds an image
  // that is not Bgr24, or yields no pixel rectangle. The mean colour is taken only after all these
  // checks pass. If no window qualifies, the list is empty.
  for (TPlainImageWindow* window : DocumentWindows(workspace)) {
    TImageDocument& document = window->Document();
    if (window == except || !document.HasRectangleSelection()) continue;
    if (document.Image().PixelFormat() != TPixelFormat::Bgr24) continue;
    const std::optional<TPixelRect> rect = SelectionPixelRect(document);
    if (!rect) continue;
    candidates.append({WindowFileName(*window), MeanColor(document.Image(), *rect)});
  }
  return candidates;
}

}  // namespace pixtrel
