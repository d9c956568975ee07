#pragma once
// "Sharpen": strength and edge-detection rows and, for 24-bit images, "Treat color planes
// separately". The decisions live in TSharpenDialogModel; OK puts the original pixels back and
// leaves the values, so the operation runs once, through its handler.
#include <functional>
#include <memory>

#include "app/operations/catalogue/ParameterValues.h"
#include "app/operations/dialogs/SharpenDialogModel.h"
#include "app/ui/dialogs/ImageManipulationBaseForm.h"

class QCheckBox;

namespace pixtrel {

class TSharpenImageForm : public TImageManipulationBaseForm {
  Q_OBJECT

public:
  TSharpenImageForm(TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner);

  TSharpenDialogModel& Model() { return *model_; }
  QCheckBox* SeparatePlanesBox() { return separateBox_; }
  void StoreInto(TParameterValues& values);

  void accept() override;

private:
  TSharpenImageForm(TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner,
                    std::shared_ptr<TSharpenDialogModel> model);

  std::shared_ptr<TSharpenDialogModel> model_;
  QCheckBox* separateBox_ = nullptr;
  double revision_ = 0;  // bumped when the box changes: schedules a preview
};

}  // namespace pixtrel
