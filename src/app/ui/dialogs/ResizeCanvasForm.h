/*
 * Declares the form with accessors that hand out its model and widgets, so other code can drive
 * the dialog directly.
 */
#pragma once
// The Resize canvas dialog: widgets over TResizeCanvasDialogModel, which holds its rules.
#include <array>

#include "app/operations/dialogs/ResizeCanvasDialogModel.h"
#include "app/ui/dialogs/StyleForm.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pixtrel {

class TColorPanel;

class TResizeCanvasForm : public TStyleForm {
  Q_OBJECT

public:
  TResizeCanvasForm(int32_t width, int32_t height, QWidget* parent = nullptr);

  TResizeCanvasDialogModel& Model() { return model_; }
  // false gives the width edit, true the height edit.
  QLineEdit* SizeEdit(bool vertical) { return vertical ? yEdit_ : xEdit_; }
  // Anchor 0..8, row-major from the top-left.
  QRadioButton* PositionButton(int32_t anchor) { return positions_[static_cast<size_t>(anchor)]; }
  TColorPanel* ColorPanel() { return colorPanel_; }

  void accept() override;

private:
  void ShowModel();

  TResizeCanvasDialogModel model_;
  QLineEdit* xEdit_;
  QLineEdit* yEdit_;
  // The constructor sets all nine entries; the braces only null them until then.
  std::array<QRadioButton*, 9> positions_{};
  TColorPanel* colorPanel_;
  QPushButton* ok_ = nullptr;
};

}  // namespace pixtrel
