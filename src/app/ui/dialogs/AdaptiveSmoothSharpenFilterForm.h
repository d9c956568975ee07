#pragma once
// The adaptive smooth/sharpen dialog: "Smooth:", "Sharpen:" and "Edge detection:" rows and the
// "&Show edges" box, whose check shows the edge map for a moment. The decisions live in
// TAdaptiveSmoothSharpenDialogModel; OK puts the original pixels back and leaves the values, so
// the operation runs once, through its handler.
#include <QTimer>
#include <functional>
#include <memory>

#include "app/operations/catalogue/ParameterValues.h"
#include "app/operations/dialogs/AdaptiveSmoothSharpenDialogModel.h"
#include "app/ui/dialogs/ImageManipulationBaseForm.h"

class QCheckBox;
class QPushButton;

namespace pixtrel {

class TAdaptiveSmoothSharpenFilterForm : public TImageManipulationBaseForm {
  Q_OBJECT

public:
  TAdaptiveSmoothSharpenFilterForm(TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner);

  TAdaptiveSmoothSharpenDialogModel& Model() { return *model_; }
  QCheckBox* ShowEdgesBox() { return showEdgesBox_; }
  QPushButton* OkButton() { return okButton_; }
  void StoreInto(TParameterValues& values);

  void accept() override;

private:
  TAdaptiveSmoothSharpenFilterForm(TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner,
                                   std::shared_ptr<TAdaptiveSmoothSharpenDialogModel> model);

  void UpdateOkButton();
  void SchedulePreview();

  std::shared_ptr<TAdaptiveSmoothSharpenDialogModel> model_;
  QCheckBox* showEdgesBox_ = nullptr;
  QPushButton* okButton_ = nullptr;
  QTimer edgeDisplayTimer_;
  double revision_ = 0;  // bumped when the edge display starts or ends: schedules a preview
};

}  // namespace pixtrel
