#pragma once
// "Selection from color": the pixels of a 24-bit document near a colour become the mask
// selection while the dialog is open; every change of the colour, the method or the distance
// recomputes it (the track bar after a 200 ms pause). OK keeps it; Cancel brings back the
// selection as it was and drops the undo step the dialog recorded.
#include <optional>

#include "app/operations/handlers/OperationDocument.h"
#include "app/ui/dialogs/StyleForm.h"
#include "image/LinearBitmap.h"
#include "processing/painting/ColorSelection.h"

class QComboBox;
class QSlider;
class QTimer;

namespace pixtrel {

class TColorPanel;
class TPlainImageWindow;

class TSelectFromColorForm : public TStyleForm {
  Q_OBJECT

public:
  // Color: the colour to start with (the left button's).
  TSelectFromColorForm(TPlainImageWindow& window, TColor color, QWidget* parent = nullptr);

  QComboBox* MethodBox() const { return method_; }
  QSlider* DistanceBar() const { return distance_; }
  TColorPanel* ColorPanel() const { return color_; }
  // Recomputes the selection now (the timer's work).
  void Recompute();

  void accept() override;
  void reject() override;

private:
  TPlainImageWindow& window_;
  TColorPanel* color_;
  QComboBox* method_;
  QSlider* distance_;
  QTimer* pause_;
  TSelectionRect keptSelection_;           // the selection before, for Cancel
  std::optional<TLinearBitmap> keptMask_;  // and its mask when it was one
  bool recorded_ = false;                  // the undo step was recorded
};

}  // namespace pixtrel
