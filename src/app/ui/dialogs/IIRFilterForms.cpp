#include "app/ui/dialogs/IIRFilterForms.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/Arithmetic.h"

namespace pixtrel {

namespace {

constexpr size_t kDirection = 1;
constexpr size_t kChoice = 2;
constexpr double kLargestSize = 100000;
constexpr int32_t kFirstExtraRow = 4;  // below the three parameter rows and the buttons' old place

}  // namespace

TIIRFilterImageForm::TIIRFilterImageForm(const QString& caption, std::string className, TCommandId command,
                                         TPreviewParameter slider, TPreviewParameter choice,
                                         std::vector<double> trailing, TLinearBitmap& target, QWidget* owner,
                                         std::function<void()> refreshOwner)
    : THandlerPreviewForm(caption, std::move(className), command, {slider, {"", 0, 2, 0}, choice}, std::move(trailing),
                          target, owner, std::move(refreshOwner)) {
  ConfigureRow(0, slider, 0, kLargestSize, 2, Param(0));
  HideRow(kDirection);
  HideRow(kChoice);
  direction_ = AddChoiceGroup("Direction", {"Both", "Horizontal", "Vertical"}, kDirection, kFirstExtraRow);
  // The choice of the subclass is not remembered: it starts at its default at every opening.
  SetChoice(kChoice, choice.defaultValue);
}

QButtonGroup* TIIRFilterImageForm::AddChoiceGroup(const QString& title, const QStringList& captions, size_t index,
                                                  int32_t row) {
  auto* box = new QGroupBox(title);
  auto* column = new QVBoxLayout(box);
  auto* group = new QButtonGroup(box);
  for (int32_t i = 0; i < captions.size(); ++i) {
    auto* button = new QRadioButton(captions[i]);
    column->addWidget(button);
    group->addButton(button, i);
  }
  group->button(RoundToInt(Param(index)))->setChecked(true);
  connect(group, &QButtonGroup::idClicked, this, [this, index](int id) { SetChoice(index, id); });
  // The hidden edit carries the value: "&Reset" moves it, and the buttons follow.
  connect(RowEdit(index), &QDoubleSpinBox::valueChanged, group, [group](double value) {
    if (QAbstractButton* button = group->button(RoundToInt(value))) button->setChecked(true);
  });
  static_cast<QGridLayout*>(layout())->addWidget(box, row, 0, 1, 3);
  MoveButtonsBelow(row);
  return group;
}

void TIIRFilterImageForm::SetChoice(size_t index, double value) {
  if (Param(index) != value) RowEdit(index)->setValue(value);
}

TSmoothImageForm::TSmoothImageForm(double gamma, TLinearBitmap& target, QWidget* owner,
                                   std::function<void()> refreshOwner)
    : TIIRFilterImageForm("Smooth", "TSmoothImageForm", TCommandId::Smooth, {"Filter size:", 0, 30, 1}, {"", 0, 2, 0},
                          {gamma}, target, owner, std::move(refreshOwner)) {
  filterType_ = AddChoiceGroup("Filter type", {"IIR", "Circular blur", "Gauss blur"}, kChoice, kFirstExtraRow + 1);
}

THighpassFilterImageForm::THighpassFilterImageForm(TLinearBitmap& target, QWidget* owner,
                                                   std::function<void()> refreshOwner)
    : TIIRFilterImageForm("Highpass filter", "THighpassFilterImageForm", TCommandId::HighpassFilter,
                          {"Filter size:", 0, 10, 1}, {"", 0, 1, 0}, {}, target, owner, std::move(refreshOwner)),
      absoluteValue_(new QCheckBox("Absolute value")) {
  static_cast<QGridLayout*>(layout())->addWidget(absoluteValue_, kFirstExtraRow + 1, 0, 1, 3);
  MoveButtonsBelow(kFirstExtraRow + 1);
  connect(absoluteValue_, &QCheckBox::toggled, this, [this](bool checked) { SetChoice(kChoice, checked ? 1 : 0); });
  connect(RowEdit(kChoice), &QDoubleSpinBox::valueChanged, absoluteValue_,
          [this](double value) { absoluteValue_->setChecked(value != 0); });
}

}  // namespace pixtrel
