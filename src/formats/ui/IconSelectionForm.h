#pragma once
// TIconSelectionForm: "Select icon to import from file" — picks one image of an icon or cursor
// file and the colour that stands for its transparent pixels. TQtIconChoice puts it behind the
// icon loader's question.
#include <QDialog>

#include "app/ui/dialogs/StyleForm.h"
#include "formats/ico/ICOLoader.h"

class QComboBox;
class QLabel;

namespace pixtrel {

class TIconSelectionForm : public TStyleForm {
  Q_OBJECT
public:
  TIconSelectionForm(const TIconList& icons, TColor transparentColor, QWidget* parent = nullptr);

  int32_t SelectedIndex() const;
  TColor TransparentColor() const noexcept { return color_; }
  void SetTransparentColor(TColor color);

  // One line per image: "Icon 32 x 32 8 bit" ("Cursor" for cursors, nothing for other kinds).
  static QString ImageLine(TIconKind kind, const TIconImage& image);

private:
  // Redraws the preview of the selected image over the current colour.
  void ShowSelected();
  void ChooseColor();
  bool eventFilter(QObject* watched, QEvent* event) override;

  const TIconList& icons_;
  TColor color_;
  QComboBox* selectBox_;
  QLabel* panelFrame_;
  QLabel* colorPanel_;
};

// The shell's answer to the icon loader: the form, run modally.
class TQtIconChoice : public TIconChoice {
public:
  std::optional<int32_t> ChooseIcon(const TIconList& icons, TColor& transparentColor) override;
};

}  // namespace pixtrel
