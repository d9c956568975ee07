/*
 * Builds the recursive-filter dialogs on the handler-preview form. The base gets three rows:
 * filter size, direction and a subclass choice. The direction and choice rows are then shown as
 * radio groups or a check box below the grid. Each of those controls writes its row's value
 * through SetChoice, so the hidden edit still carries it to the preview and to StoreInto. The
 * subclass constructors run after this one, so they place their control at kFirstExtraRow + 1,
 * below the direction group at kFirstExtraRow.
 */
#include "app/ui/dialogs/IIRFilterForms.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>

#include "app/ui/dialogs/DialogWidgets.h"

namespace pixtrel {

namespace {

// Indices into the rows list {"filter-size", "direction", choice}; index 0, the filter size, stays
// an ordinary track-bar row.
constexpr size_t kDirection = 1;
constexpr size_t kChoice = 2;
constexpr int32_t kFirstExtraRow = 4;  // below the three parameter rows and the buttons' old place

}  // namespace

TIIRFilterImageForm::TIIRFilterImageForm(const QString& caption, std::string className, TCommandId command,
                                         std::string_view choice, TFixedValues fixed, TLinearBitmap& target,
                                         QWidget* owner, std::function<void()> refreshOwner)
    : THandlerPreviewForm(caption, std::move(className), command, {"filter-size", "direction", choice},
                          std::move(fixed), target, owner, std::move(refreshOwner)) {
  // The choice row is hidden because each subclass shows it with its own control.
  HideRow(kChoice);
  direction_ = AddChoiceGroup(kDirection, kFirstExtraRow);
  // The choice of the subclass is not remembered: it starts at its default at every opening.
  SetChoice(kChoice, RowSpec(kChoice).defaultValue);
}

TSmoothImageForm::TSmoothImageForm(double gamma, TLinearBitmap& target, QWidget* owner,
                                   std::function<void()> refreshOwner)
    : TIIRFilterImageForm("Smooth", "TSmoothImageForm", TCommandId::Smooth, "filter-type", {{"gamma", gamma}}, target,
                          owner, std::move(refreshOwner)) {
  // The filter-type enumeration becomes radio buttons one grid row below the direction group.
  filterType_ = AddChoiceGroup(kChoice, kFirstExtraRow + 1);
}

THighpassFilterImageForm::THighpassFilterImageForm(TLinearBitmap& target, QWidget* owner,
                                                   std::function<void()> refreshOwner)
    : TIIRFilterImageForm("Highpass filter", "THighpassFilterImageForm", TCommandId::HighpassFilter, "absolute-value",
                          {}, target, owner, std::move(refreshOwner)),
      absoluteValue_(new QCheckBox(ParameterLabel(RowSpec(kChoice)))) {
  // layout() is the QGridLayout the base dialog created; the box spans the three columns of the
  // parameter rows.
  static_cast<QGridLayout*>(layout())->addWidget(absoluteValue_, kFirstExtraRow + 1, 0, 1, 3);
  MoveButtonsBelow(kFirstExtraRow + 1);
  // Checked writes 1 and unchecked writes 0 into the hidden choice row.
  connect(absoluteValue_, &QCheckBox::toggled, this, [this](bool checked) { SetChoice(kChoice, checked ? 1 : 0); });
  // The box follows the hidden edit when its value changes elsewhere, such as on Reset: any
  // non-zero value checks it.
  connect(RowEdit(kChoice), &QDoubleSpinBox::valueChanged, absoluteValue_,
          [this](double value) { absoluteValue_->setChecked(value != 0); });
}

}  // namespace pixtrel
