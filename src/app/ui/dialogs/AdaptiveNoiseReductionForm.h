#pragma once
// "Adaptive noise reduction": window size, strength and chroma strength rows, the filter type
// (pyramid or Gauss) and the double-size box. The decisions live in
// TAdaptiveNoiseReductionDialogModel; OK puts the original pixels back and leaves the values, so
// the operation runs once, through its handler.
#include <functional>
#include <memory>

#include "app/operations/catalogue/ParameterValues.h"
#include "app/operations/dialogs/AdaptiveNoiseReductionDialogModel.h"
#include "app/ui/dialogs/ImageManipulationBaseForm.h"

class QCheckBox;
class QRadioButton;

namespace pixtrel {

class TAdaptiveNoiseReductionForm : public TImageManipulationBaseForm {
  Q_OBJECT

public:
  TAdaptiveNoiseReductionForm(TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner);

  TAdaptiveNoiseReductionDialogModel& Model() { return *model_; }
  QRadioButton* PyramidButton() { return pyramidButton_; }
  QRadioButton* GaussButton() { return gaussButton_; }
  QCheckBox* DoubleSizeBox() { return doubleSizeBox_; }
  // The values the operation runs with after OK.
  void StoreInto(TParameterValues& values);

  void accept() override;

private:
  TAdaptiveNoiseReductionForm(TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner,
                              std::shared_ptr<TAdaptiveNoiseReductionDialogModel> model);

  void BuildControls();
  // Shows the model's method in the rows and boxes and schedules a preview.
  void ShowModel();

  std::shared_ptr<TAdaptiveNoiseReductionDialogModel> model_;
  QRadioButton* pyramidButton_ = nullptr;
  QRadioButton* gaussButton_ = nullptr;
  QCheckBox* doubleSizeBox_ = nullptr;
  double revision_ = 0;  // bumped when a box changes: schedules a preview
};

}  // namespace pixtrel
