/*
 * A preview form driven by a catalogue command. Each name in Rows becomes a parameter row built
 * from the command's spec for that name. The preview runs the command's handler, or a given
 * filter, with those rows and the Fixed values. StoreInto writes the row values and the fixed
 * values back for the command. A choice row can be shown as a group of radio buttons, while its
 * hidden edit still holds the value.
 */
#include "app/ui/dialogs/HandlerPreviewForm.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/ui/dialogs/DialogWidgets.h"
#include "base/Arithmetic.h"

namespace pixtrel {

namespace {

// Parameters keep the order of the names, so row i matches rows[i] in RowSpec and StoreInto.
std::vector<TPreviewParameter> PreviewParameters(TCommandId command, const std::vector<std::string_view>& rows) {
  std::vector<TPreviewParameter> parameters;
  for (const std::string_view name : rows) parameters.push_back(PreviewParameter(CommandParameter(command, name)));
  return parameters;
}

}  // namespace

THandlerPreviewForm::THandlerPreviewForm(const QString& caption, std::string className, TCommandId command,
                                         std::vector<std::string_view> rows, TFixedValues fixed, TLinearBitmap& target,
                                         QWidget* owner, std::function<void()> refreshOwner)
    : THandlerPreviewForm(caption, std::move(className), command, rows, fixed,
                          HandlerPreviewFilter(command, rows, fixed), target, owner, std::move(refreshOwner)) {}

THandlerPreviewForm::THandlerPreviewForm(const QString& caption, std::string className, TCommandId command,
                                         std::vector<std::string_view> rows, TFixedValues fixed, TPreviewFilter filter,
                                         TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner)
    : TImageManipulationBaseForm(caption, std::move(className), PreviewParameters(command, rows), std::move(filter),
                                 true, target, owner, std::move(refreshOwner)),
      command_(command),
      rows_(std::move(rows)),
      fixed_(std::move(fixed)) {
  for (size_t i = 0; i < rows_.size(); ++i) ConfigureRow(i, RowSpec(i), Param(i));
}

const TParameterSpec& THandlerPreviewForm::RowSpec(size_t index) const {
  // at() raises std::out_of_range for an index past the last row.
  return CommandParameter(command_, rows_.at(index));
}

void THandlerPreviewForm::StoreInto(TParameterValues& values) const {
  StoreHandlerNumbers(rows_, Controller().Params(), fixed_, values);
}

void THandlerPreviewForm::accept() {
  TImageManipulationBaseForm::accept();
  if (result() != QDialog::Accepted) return;  // the preview failed: the dialog stays open
  // The preview goes; the command itself runs once more from the values.
  Controller().Cancel();
  RefreshOwner();
}

void THandlerPreviewForm::MoveButtonsBelow(int32_t row) {
  auto* grid = static_cast<QGridLayout*>(layout());
  auto* buttons = findChild<QDialogButtonBox*>();
  grid->removeWidget(buttons);
  // The box goes into the row after Row and spans all three columns.
  grid->addWidget(buttons, row + 1, 0, 1, 3);
}

QButtonGroup* THandlerPreviewForm::AddChoiceGroup(size_t index, int32_t row) {
  const TParameterSpec& spec = RowSpec(index);
  HideRow(index);
  QButtonGroup* group = nullptr;
  QGroupBox* box = ChoiceGroupBox(spec, Param(index), group);
  // Button ids count from zero, and the value is the spec's minimum plus the id. For example,
  // minimum 1 and id 2 give 3.
  const auto valueOf = [minimum = spec.minimum](int id) { return minimum + id; };
  connect(group, &QButtonGroup::idClicked, this, [this, index, valueOf](int id) { SetChoice(index, valueOf(id)); });
  // The hidden edit carries the value: "&Reset" moves it, and the buttons follow.
  connect(RowEdit(index), &QDoubleSpinBox::valueChanged, group, [group, minimum = spec.minimum](double value) {
    // Rounding absorbs a fractional edit value. A value with no matching button checks nothing.
    if (QAbstractButton* button = group->button(RoundToInt(value - minimum))) button->setChecked(true);
  });
  static_cast<QGridLayout*>(layout())->addWidget(box, row, 0, 1, 3);
  MoveButtonsBelow(row);
  return group;
}

void THandlerPreviewForm::SetChoice(size_t index, double value) {
  // Only a different value is written to the hidden edit; its valueChanged handler then checks the
  // matching button.
  if (Param(index) != value) RowEdit(index)->setValue(value);
}

bool RunHandlerPreviewForm(THandlerPreviewForm& form, TLinearBitmap& image, TParameterValues& values) {
  // A cancelled dialog leaves Values untouched.
  if (!RunPreviewDialog(form, image)) return false;
  form.StoreInto(values);
  return true;
}

}  // namespace pixtrel
