#pragma once
// The Resize and Repeat image dialogs: widgets over TResizeDialogModel and TRepeatDialogModel,
// which hold all their rules.
#include <QString>
#include <array>

#include "app/operations/dialogs/ResizeDialogModel.h"
#include "app/ui/dialogs/StyleForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pixtrel {

class TResizeForm : public TStyleForm {
  Q_OBJECT

public:
  TResizeForm(int32_t width, int32_t height, bool colorPalette, double gamma, QWidget* parent = nullptr);

  TResizeDialogModel& Model() { return model_; }
  QLineEdit* Edit(TResizeDialogModel::TField field) { return edits_[field]; }
  QComboBox* MethodComboBox() { return methods_; }

  void accept() override;

private:
  void Edited(TResizeDialogModel::TField field, const QString& text);
  void ShowModel();

  TResizeDialogModel model_;
  std::array<QLineEdit*, 4> edits_{};
  QCheckBox* aspect_;
  QComboBox* methods_;
  QPushButton* ok_ = nullptr;
  bool showing_ = false;  // the edits are being filled from the model, not by the user
};

class TRepeatImageForm : public TStyleForm {
  Q_OBJECT

public:
  TRepeatImageForm(int32_t width, int32_t height, QWidget* parent = nullptr);

  TRepeatDialogModel& Model() { return model_; }
  QLineEdit* CountEdit(bool vertical) { return vertical ? yCount_ : xCount_; }

private:
  void ShowModel();

  TRepeatDialogModel model_;
  QLineEdit* xCount_;
  QLineEdit* yCount_;
  QLabel* size_;
  QPushButton* ok_ = nullptr;
};

}  // namespace pixtrel
