#pragma once
// "Warp image": the user places the four corners of a quadrilateral on the picture (dragging
// them, or typing the current corner's position) and the image is mapped by the projective
// transform that takes the shape onto an upright rectangle. The document shows the result as a
// preview, made by the command's own handler; OK puts the original back and the command runs
// once through the dispatcher. The last warp's image size and corners are kept for the session:
// an image of that size opens with them.
#include <QWidget>
#include <array>

#include "app/ui/dialogs/ImageManipulationBaseForm.h"
#include "processing/geometry/WarpToRectangle.h"

class QCheckBox;
class QLabel;

namespace pixtrel {

class TParameterValues;
class TScaledImagePanel;

// 25 x 25 samples around a corner at three times magnification, each sample drawn as 3 x 3
// screen pixels; black outside the image, the centre sample aqua. A click makes the corner
// current.
class TWarpZoomPanel : public QWidget {
  Q_OBJECT

public:
  explicit TWarpZoomPanel(QImage image, QWidget* parent = nullptr);
  void SetCorner(TPointD corner);

signals:
  void Clicked();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  QImage image_;
  TPointD corner_;
};

class TWarpImageForm : public TImageManipulationBaseForm {
  Q_OBJECT

public:
  TWarpImageForm(TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner);

  // "points" (the four corners) and "auto-crop".
  void StoreInto(TParameterValues& values) const;
  void accept() override;

  TWarpCorners Corners() const;
  size_t CurrentCorner() const { return current_; }
  void SetCurrentCorner(size_t index);
  // Moves the current corner (clamped into the image).
  void MoveCurrentCorner(TPointD position);
  QCheckBox* AutoCropBox() { return autoCrop_; }

private:
  void BuildControls();
  void ShowCurrent();
  void DrawShape(QPainter& painter) const;

  int32_t width_;
  int32_t height_;
  QImage picture_;
  size_t current_ = 0;
  TScaledImagePanel* panel_ = nullptr;
  std::array<QLabel*, 4> labels_{};
  std::array<TWarpZoomPanel*, 4> zooms_{};
  QLabel* labelX_ = nullptr;
  QLabel* labelY_ = nullptr;
  QDoubleSpinBox* editX_ = nullptr;
  QDoubleSpinBox* editY_ = nullptr;
  QCheckBox* autoCrop_ = nullptr;
  bool updating_ = false;
};

}  // namespace pixtrel
