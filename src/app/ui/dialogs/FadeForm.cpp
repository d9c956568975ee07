#include "app/ui/dialogs/FadeForm.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <cmath>

#include "app/document/FadeSession.h"
#include "app/ui/document/PlainImageWindow.h"

namespace pixtrel {

namespace {

constexpr size_t kOpacityParameter = 0;
constexpr size_t kModeParameter = 1;  // a hidden row: the drop-down list sets it

// The list's entries in the order of TFadeMode.
constexpr const char* kModeCaptions[] = {
    "All", "Darkest", "Lightest", "Vertical gradient", "Horizontal gradient", "Selection boundaries"};

TPreviewFilter FadeFilter(TFadeSession& session) {
  return [&session](const TLinearBitmap& original, TLinearBitmap& dest, const std::vector<double>& params,
                    const std::atomic<bool>&) {
    const auto mode = static_cast<TFadeMode>(std::lround(params[kModeParameter]));
    session.Compute(mode, params[kOpacityParameter], original, dest);
  };
}

}  // namespace

TFadeImageForm::TFadeImageForm(TFadeSession& session, bool selectionRectangle, TLinearBitmap& target, QWidget* owner,
                               std::function<void()> refreshOwner)
    : TImageManipulationBaseForm("Fade", "TFadeImageForm", {{"Image opacity:", 0, 100, 100}, {"", 0, 5, 0}},
                                 FadeFilter(session), false, target, owner, std::move(refreshOwner)),
      modes_(new QComboBox) {
  setObjectName("FadeImageForm");
  ConfigureRow(kOpacityParameter, {"Image opacity:", 0, 100, 100}, 0, 100, 0, Param(kOpacityParameter));
  HideRow(kModeParameter);

  modes_->setObjectName("ModeComboBox");
  modes_->setFixedWidth(150);
  const int32_t count = selectionRectangle ? 6 : 5;
  for (int32_t i = 0; i < count; ++i) modes_->addItem(kModeCaptions[i]);
  // The list opens on its first entry whatever was chosen last time.
  Controller().SetParam(kModeParameter, 0);
  connect(modes_, &QComboBox::currentIndexChanged, this,
          [this](int index) { Controller().SetParam(kModeParameter, index); });

  // The list sits left of the buttons, "&Original" among them.
  auto* grid = static_cast<QGridLayout*>(layout());
  auto* buttons = findChild<QDialogButtonBox*>();
  grid->removeWidget(buttons);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(modes_);
  bottom->addWidget(buttons);
  grid->addLayout(bottom, 3, 0, 1, 3);
}

void RunFadeCommand(TPlainImageWindow& window, QWidget* parent) {
  TImageDocument& document = window.Document();
  TFadeSession session(document);
  window.Refresh();  // a palette image now shows as the colour image the fade works on
  TFadeImageForm form(session, document.HasRectangleSelection(), document.Image(), parent,
                      [&window] { window.Refresh(); });
  if (RunPreviewDialog(form, document.Image()))
    session.AcceptShown();
  else
    session.Cancel();
  window.Refresh();
}

}  // namespace pixtrel
