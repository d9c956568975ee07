#pragma once
// "Edit palette": the 256 entries of an 8-bit image's palette in a grid, the selected entry's
// colour in scroll bars and edits, the modes that swap, copy or spread entries, random colours,
// the sort by luminance, and palette files. "Preview" shows the working palette in the image;
// Cancel gives the image its palette back.
#include <functional>

#include "app/operations/dialogs/PaletteEditorModel.h"
#include "app/ui/dialogs/StyleForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSpinBox;

namespace pixtrel {

class TColorPanel;
class TLinearBitmap;
class TPaletteGrid;

class TEditPaletteForm : public TStyleForm {
  Q_OBJECT
public:
  // Image must be 8-bit; its palette is the one given. RefreshOwner repaints the image.
  TEditPaletteForm(TLinearBitmap& image, std::function<void()> refreshOwner, int32_t index, QWidget* parent = nullptr);

  const TPaletteEditorModel& Model() const { return model_; }

  // The actions of the buttons, for the tests as for the user.
  void SelectEntry(int32_t index);
  void ClickEntry(int32_t index, Qt::MouseButton button);
  void Preview();
  void LoadFrom(const QString& fileName);
  void SaveTo(const QString& fileName);

  void done(int result) override;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  void BuildControls();
  QPushButton* AddButton(const char* name, const QString& caption, const QString& hint);
  void BeginMode(TPaletteEditorModel::TClickMode mode);
  void EndMode();
  // Grid, scroll bars, edits and colour panel from the model, without their change handlers.
  void ShowSelected();
  void ComponentChanged(TColorComponent component, int value);
  void PickSelectedColor();
  void AskLoad();
  void AskSave();
  void WriteImagePalette(const TPalette& palette);

  TLinearBitmap& image_;
  std::function<void()> refreshOwner_;
  TPaletteEditorModel model_;
  TPaletteGrid* grid_ = nullptr;
  QScrollBar* bars_[3] = {};
  QLineEdit* edits_[3] = {};
  QSpinBox* indexEdit_ = nullptr;
  TColorPanel* colorPanel_ = nullptr;
  QLabel* colorLabel_ = nullptr;
  QLabel* hint_ = nullptr;
  QList<QWidget*> lockedInModes_;
  bool showing_ = false;        // the controls are being set from the model
  bool pickingScreen_ = false;  // the next click anywhere takes the screen's colour
};

// Shows the editor for Image's palette, starting at entry Index. True when confirmed with OK
// and the palette differs from the image's; then Palette holds it. The image keeps its palette
// either way (a preview is undone).
bool EditPalette(TPalette& palette, TLinearBitmap& image, const std::function<void()>& refreshOwner, int32_t index,
                 QWidget* parent);

// The open dialog for palette files, in the folder of the last one; false when cancelled. A
// file that cannot be read raises its error.
bool ChoosePaletteFile(QString& fileName, QWidget* parent);

}  // namespace pixtrel
