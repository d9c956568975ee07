/*
 * Measures the scale rows once, in the constructor, from the rectangle clipped to the image, and
 * starts the inherited colour balance model from them. The model and preset boxes are locked.
 * ResetModel restarts from the same stored measurement, and StoreInto writes model rows 0 to 2 as
 * the "rows" text.
 */
#include "app/ui/dialogs/WhiteBalanceForm.h"

#include <QComboBox>

#include "app/operations/catalogue/ParameterValues.h"
#include "app/operations/handlers/ToneHandlers.h"
#include "processing/tone/ColorBalance.h"

namespace pixtrel {

TWhiteBalanceForm::TWhiteBalanceForm(TLinearBitmap& target, const TPixelRect& rect, QWidget* owner,
                                     std::function<void()> refreshOwner)
    : TColorBalanceForm(target, owner, std::move(refreshOwner)),
      measured_(WhiteBalanceRows(target, ClipRect(rect, target.Width(), target.Height()))) {
  setWindowTitle("Adjust white balance");
  Model().StartWhiteBalance(measured_);
  // The operation knows only the Scale rows in RGB, so neither may change here.
  ModelBox()->setEnabled(false);
  PresetBox()->setEnabled(false);
  ShowModel();
}

void TWhiteBalanceForm::ResetModel() { Model().StartWhiteBalance(measured_); }

void TWhiteBalanceForm::StoreInto(TParameterValues& values) const {
  const TColorBalanceDialogModel& model = Model();
  values.Set("rows", WhiteBalanceRowsText({model.RowValue(0), model.RowValue(1), model.RowValue(2)}));
}

}  // namespace pixtrel
