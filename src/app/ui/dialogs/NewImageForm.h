#pragma once
// "Create new image": the size, the type ("8 bit grayscale", "24 bit color", "Float matrix")
// and the initial content, an expression in x and y for grey or a colour for 24-bit. OK makes
// the image; an error (size, expression) is shown and the dialog stays open.
#include "app/operations/dialogs/NewImageDialogModel.h"
#include "app/ui/dialogs/StyleForm.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace pixtrel {

class TColorPanel;

class TNewImageForm : public TStyleForm {
  Q_OBJECT

public:
  // Active: the active document window's image, or null.
  explicit TNewImageForm(const TLinearBitmap* active, QWidget* parent = nullptr);

  // The image made by OK.
  TLinearBitmap& Result() { return result_; }
  QLineEdit* WidthEdit() const { return width_; }
  QLineEdit* HeightEdit() const { return height_; }
  QComboBox* TypeBox() const { return type_; }
  QComboBox* ExpressionBox() const { return expression_; }
  TColorPanel* ColorPanel() const { return color_; }

  void accept() override;

private:
  void ShowContentFor(int typeIndex);
  TNewImageRequest Request() const;

  QLineEdit* width_;
  QLineEdit* height_;
  QComboBox* type_;
  QLabel* contentLabel_;
  QComboBox* expression_;
  TColorPanel* color_;
  TLinearBitmap result_;
};

}  // namespace pixtrel
