#include "app/ui/dialogs/SimplePreviewDialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <algorithm>
#include <vector>

#include "app/ui/dialogs/HandlerPreviewForm.h"

namespace pixtrel {

namespace {

// One row: the track bar's range and default, the edit's range and its decimals.
struct TRow {
  TPreviewParameter slider;
  double editMinimum, editMaximum;
  int32_t decimals;
};

struct TSimpleDialog {
  TCommandId command;
  const char* caption;
  const char* className;
  std::vector<TRow> rows;
};

const std::vector<TSimpleDialog>& SimpleDialogs() {
  static const std::vector<TSimpleDialog> dialogs = {
      {TCommandId::WhiteNoise, "White noise", "TApplyWhiteNoiseForm", {{{"Noise strength:", 0, 200, 11}, 0, 20000, 0}}},
      {TCommandId::SaltAndPepperNoise,
       "Salt & pepper noise",
       "TApplySaltPebberNoiseForm",
       {{{"Noise strength:", 0, 100, 10}, 0, 1000, 2}}},
      {TCommandId::Saturation, "Saturation", "TImageSaturationForm", {{{"Saturation:", 0, 3, 1}, 0, 100, 2}}},
      {TCommandId::ApplyThreshold,
       "Threshold",
       "TImageThresholdForm",
       {{{"Threshold value:", 0, 254, 127}, 0, 254, 0}}},
      {TCommandId::DeInterlace,
       "De-interlace",
       "TDeInterlaceImageForm",
       {{{"Threshold value:", 0, 100, 10}, 0, 255, 0}, {{"", 0, 1, 0}, 0, 1, 0}}},
      {TCommandId::OutOfFocusBlur,
       "Out of focus blur",
       "TOutOfFocusBlurForm",
       {{{"Filter size:", 0, 200, 4}, 1, 1000, 1},
        {{"Focus position", 0, 100, 70}, 0, 100, 1},
        {{"Depth of field", 0, 200, 30}, 0, 200, 1}}},
  };
  return dialogs;
}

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
      : THandlerPreviewForm(dialog.caption, dialog.className, dialog.command, Sliders(dialog), {}, target, owner,
                            std::move(refreshOwner)) {
    setObjectName(QString(dialog.className).mid(1));
    for (size_t i = 0; i < dialog.rows.size(); ++i) {
      const TRow& row = dialog.rows[i];
      ConfigureRow(i, row.slider, row.editMinimum, row.editMaximum, row.decimals, Param(i));
    }
    if (dialog.command == TCommandId::DeInterlace) AddFieldChoice();
  }

private:
  static std::vector<TPreviewParameter> Sliders(const TSimpleDialog& dialog) {
    std::vector<TPreviewParameter> sliders;
    for (const TRow& row : dialog.rows) sliders.push_back(row.slider);
    return sliders;
  }

  // De-interlace: which rows are rebuilt, "Even" or "Odd" (the hidden second parameter).
  void AddFieldChoice() {
    constexpr size_t kEvenParameter = 1;
    HideRow(kEvenParameter);
    auto* even = new QRadioButton("Even");
    even->setObjectName("EvenButton");
    auto* odd = new QRadioButton("Odd");
    odd->setObjectName("OddButton");
    (Param(kEvenParameter) >= 0.5 ? even : odd)->setChecked(true);
    connect(even, &QRadioButton::toggled, this,
            [this](bool checked) { Controller().SetParam(kEvenParameter, checked ? 1 : 0); });
    auto* choice = new QHBoxLayout;
    choice->addWidget(even);
    choice->addWidget(odd);
    choice->addStretch();
    auto* grid = static_cast<QGridLayout*>(layout());
    grid->addLayout(choice, 2, 0, 1, 3);
  }
};

}  // namespace

bool HasSimplePreviewDialog(TCommandId command) { return FindDialog(command) != nullptr; }

bool EditWithSimplePreviewDialog(TCommandId command, QWidget* parent, TLinearBitmap& image,
                                 const std::function<void()>& refreshImage, TParameterValues& values) {
  const TSimpleDialog* dialog = FindDialog(command);
  if (!dialog) return false;
  TSimplePreviewForm form(*dialog, image, parent, refreshImage);
  return RunHandlerPreviewForm(form, image, values);
}

}  // namespace pixtrel
