#pragma once
// The Rotate dialog: widgets over TRotateDialogModel, which holds its rules.
#include <array>

#include "app/operations/dialogs/RotateDialogModel.h"
#include "app/ui/dialogs/StyleForm.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pixtrel {

class TColorPanel;

class TRotateForm : public TStyleForm {
  Q_OBJECT

public:
  TRotateForm(TColor background, const TSelectionRect& selection, QWidget* parent = nullptr);

  TRotateDialogModel& Model() { return model_; }
  QRadioButton* DirectionButton(TRotateDialogModel::TDirection direction) { return directions_[direction]; }
  QRadioButton* AngleButton(TRotateDialogModel::TChoice choice) { return choices_[choice]; }
  QLineEdit* AngleEdit() { return angleEdit_; }
  TColorPanel* ColorPanel() { return colorPanel_; }

  void accept() override;

private:
  void ShowModel();

  TRotateDialogModel model_;
  std::array<QRadioButton*, 2> directions_{};
  std::array<QRadioButton*, 4> choices_{};
  QLineEdit* angleEdit_;
  TColorPanel* colorPanel_;
  QPushButton* ok_ = nullptr;
  bool showing_ = false;  // the widgets are being set from the model, not by the user
};

}  // namespace pixtrel
