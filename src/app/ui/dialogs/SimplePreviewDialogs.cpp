/*
 * Looks up six image commands in a fixed table of caption, form class name and parameter rows, and
 * builds a preview form from the matching entry. EditWithSimplePreviewDialog makes a
 * TSimplePreviewForm on the stack and hands it to RunHandlerPreviewForm, which runs it and fills
 * the values. The De-interlace form also replaces its hidden second row with two radio buttons.
 */
#include "app/ui/dialogs/SimplePreviewDialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <algorithm>
#include <vector>

#include "app/ui/dialogs/DialogWidgets.h"
#include "app/ui/dialogs/HandlerPreviewForm.h"

namespace pixtrel {

namespace {

// Rows are listed in the command's parameter order, so a row's position here is its index in the
// form. For example, De-interlace's "even" is row 1.
struct TSimpleDialog {
  TCommandId command;
  const char* caption;
  const char* className;
  std::vector<std::string_view> rows;  // the command's parameters the rows show
};

// Built once on first use and never changed afterwards, so the pointers FindDialog returns into it
// stay valid for the run.
const std::vector<TSimpleDialog>& SimpleDialogs() {
  static const std::vector<TSimpleDialog> dialogs = {
      {TCommandId::WhiteNoise, "White noise", "TApplyWhiteNoiseForm", {"noise-strength"}},
      {TCommandId::SaltAndPepperNoise, "Salt & pepper noise", "TApplySaltPebberNoiseForm", {"noise-strength"}},
      {TCommandId::Saturation, "Saturation", "TImageSaturationForm", {"saturation"}},
      {TCommandId::ApplyThreshold, "Threshold", "TImageThresholdForm", {"threshold-value"}},
      {TCommandId::DeInterlace, "De-interlace", "TDeInterlaceImageForm", {"threshold-value", "even"}},
      {TCommandId::OutOfFocusBlur,
       "Out of focus blur",
       "TOutOfFocusBlurForm",
       {"filter-size", "focus-position", "depth-of-field"}},
  };
  return dialogs;
}

// Linear search. Returns nullptr for a command that has no simple dialog.
const TSimpleDialog* FindDialog(TCommandId command) {
  const auto& dialogs = SimpleDialogs();
  const auto found =
      std::find_if(dialogs.begin(), dialogs.end(), [command](const TSimpleDialog& d) { return d.command == command; });
  return found == dialogs.end() ? nullptr : &*found;
}

class TSimplePreviewForm : public THandlerPreviewForm {
public:
  TSimplePreviewForm(const TSimpleDialog& dialog, TLinearBitmap& target, QWidget* owner,
                     std::function<void()> refreshOwner)
      : THandlerPreviewForm(dialog.caption, dialog.className, dialog.command, dialog.rows, {}, target, owner,
                            std::move(refreshOwner)) {
    // The object name is the class name without its first character. For example,
    // "TOutOfFocusBlurForm" becomes "OutOfFocusBlurForm".
    setObjectName(QString(dialog.className).mid(1));
    if (dialog.command == TCommandId::DeInterlace) AddFieldChoice();
  }

private:
  // De-interlace: which rows are rebuilt, "Even" or "Odd" beside each other (the hidden second
  // parameter: 1 even, 0 odd).
  void AddFieldChoice() {
    constexpr size_t kEvenParameter = 1;
    HideRow(kEvenParameter);
    const TParameterSpec& field = RowSpec(kEvenParameter);
    // Choice 1 captions Even and choice 0 captions Odd, matching the stored 1 for even and 0 for
    // odd. A stored value of 0.5 or more starts on Even.
    auto* even = new QRadioButton(ChoiceCaption(field.choices[1]));
    even->setObjectName("EvenButton");
    auto* odd = new QRadioButton(ChoiceCaption(field.choices[0]));
    odd->setObjectName("OddButton");
    (Param(kEvenParameter) >= 0.5 ? even : odd)->setChecked(true);
    // Only Even needs a handler. Radio buttons that share a parent are auto-exclusive, so choosing
    // Odd unchecks Even, and its toggled(false) writes 0.
    connect(even, &QRadioButton::toggled, this,
            [this](bool checked) { Controller().SetParam(kEvenParameter, checked ? 1 : 0); });
    auto* choice = new QHBoxLayout;
    choice->addWidget(even);
    choice->addWidget(odd);
    choice->addStretch();
    auto* grid = static_cast<QGridLayout*>(layout());
    // Placed at row 2 of the base form's grid, spanning its three columns.
    grid->addLayout(choice, 2, 0, 1, 3);
  }
};

}  // namespace

bool EditWithSimplePreviewDialog(TCommandId command, QWidget* parent, TLinearBitmap& image,
                                 const std::function<void()>& refreshImage, TParameterValues& values) {
  const TSimpleDialog* dialog = FindDialog(command);
  // Returns false for a command missing from the table, and also through RunHandlerPreviewForm
  // when the dialog is not confirmed.
  if (!dialog) return false;
  TSimplePreviewForm form(*dialog, image, parent, refreshImage);
  return RunHandlerPreviewForm(form, image, values);
}

}  // namespace pixtrel
