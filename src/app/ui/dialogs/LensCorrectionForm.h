#pragma once
// "Lens distortion correction": the preview dialog of the radial lens model. Its rows are the
// strengths of the red, green and blue planes; the centre edits and the check boxes are its own.
// The "Detect" part shows the picture, on which the user marks lines that should be straight
// (three points each) for "Optimize" to fit the strength (and the centre unless it is locked).
// Every preview runs the command's handler, so it is exactly what the command will produce; OK
// puts the original pixels back and the command then runs once through the dispatcher.
#include <array>
#include <random>

#include "app/operations/dialogs/LensLinesModel.h"
#include "app/ui/dialogs/ImageManipulationBaseForm.h"
#include "image/PixelRect.h"

class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;

namespace pixtrel {

class TParameterValues;
class TScaledImagePanel;

class TLensCorrectionForm : public TImageManipulationBaseForm {
  Q_OBJECT

public:
  // Selection: the document's selection rectangle, which the red/blue fit measures in (Left < 0:
  // none).
  TLensCorrectionForm(TLinearBitmap& target, TPixelRect selection, QWidget* owner, std::function<void()> refreshOwner);

  // Fills the command's five parameters with the dialog's values.
  void StoreInto(TParameterValues& values) const;

  void accept() override;

  TLensLinesModel& Lines() { return lines_; }
  QCheckBox* LockColorsBox() { return lockColors_; }
  QCheckBox* LockCenterBox() { return lockCenter_; }
  // Plane 0 red, 1 green, 2 blue.
  QDoubleSpinBox* StrengthEdit(size_t plane) { return RowEdit(plane); }
  QDoubleSpinBox* CenterEdit(size_t axis) { return center_.at(axis); }
  QPushButton* DetectButton() { return detectButton_; }
  // "Optimize" of the line fit; a failure is shown in a message box and changes nothing.
  void Optimize();
  // "Optimize" of the lateral chromatic aberration: red and blue fitted to green in the
  // selection; a failure is shown in a message box and changes nothing.
  void OptimizeColors();
  // "Save" and "Load" of a lens parameter file named File; a failure is shown in a message box.
  void SaveParameters(const QString& file);
  void LoadParameters(const QString& file);

private:
  void MoveButtonsBelow(int32_t row);
  void BuildCenterControls(int32_t row);
  void BuildDetectionPart(int32_t row);
  QGroupBox* BuildChromaticPart();
  void SetLockColors(bool locked);
  void ShowDetection(bool shown);
  void ListLines();
  void DrawLines(QPainter& painter) const;
  void SetParameters(const TLensParameters& parameters);

  TLinearBitmap original_;
  TPixelRect selection_;
  int32_t width_;
  int32_t height_;
  bool colorImage_;
  std::mt19937 random_{2};
  TLensLinesModel lines_;
  std::array<QDoubleSpinBox*, 2> center_{};
  QCheckBox* lockColors_ = nullptr;
  QCheckBox* lockCenter_ = nullptr;
  QPushButton* detectButton_ = nullptr;
  QGroupBox* detection_ = nullptr;
  TScaledImagePanel* panel_ = nullptr;
  QListWidget* lineList_ = nullptr;
};

}  // namespace pixtrel
