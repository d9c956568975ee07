#pragma once
// The painting and selection tools at the mouse, on a document, without a window: a press
// starts a stroke (one undo step for the whole stroke), moves with the button held continue it,
// the release ends it. The window forwards its mouse events in image coordinates and repaints
// when told to.
#include <optional>

#include "app/document/SpotHealing.h"
#include "processing/painting/PenSetup.h"

namespace pixtrel {

class TImageDocument;

// What a mouse event changed, for the window to follow.
struct TPaintReaction {
  bool repaint = false;
  bool selectionChanged = false;  // the selection (mask or none) changed: update the commands
  bool colorPicked = false;       // Ctrl+click took a button colour from the image
};

class TPaintSession {
public:
  // Pen is the main window's one brush, shared by every window. The colour-curve tool maps
  // through the curves the tone dialogs last set, taken when its stroke starts.
  explicit TPaintSession(TPenSetup& pen) : pen_(pen) {}

  // Button pressed at Point (image coordinates). With Ctrl the pen and the fill tool pick the
  // colour under the pointer and the clone tool sets its source; otherwise a stroke starts. A
  // press outside the image starts nothing.
  TPaintReaction Press(TImageDocument& document, TPaintPoint point, TPaintButton button, bool ctrl);
  // The pointer moved to Point with Button held: the stroke continues there (clamped into the
  // image). Nothing without a stroke.
  TPaintReaction Move(TImageDocument& document, TPaintPoint point, TPaintButton button);
  // The button was released: the stroke ends. A spot-healing stroke then fills the area it
  // painted (HealMaskSelection, run as Run says).
  TPaintReaction Release(TImageDocument& document, const THealingRun& run = {});
  // The stroke ends without its finishing work (after a failure in the middle of it).
  void Release() { anchor_.reset(); }
  bool Stroking() const { return anchor_.has_value(); }
  // The stroke in progress heals what it covers when it ends (the release may take long).
  bool Heals() const { return Stroking() && pen_.tool == TPaintTool::SpotHealing; }

private:
  TPaintReaction PressForHealing(TImageDocument& document, TPaintPoint point);
  TPaintReaction PressOnMask(TImageDocument& document, TPaintPoint point, TPaintButton button);
  TPaintReaction PressOnImage(TImageDocument& document, TPaintPoint point, TPaintButton button);
  TPaintReaction PickWithCtrl(TImageDocument& document, TPaintPoint point, TPaintButton button);

  TPenSetup& pen_;
  TCurveTables curves_{};
  std::optional<TPaintPoint> anchor_;
};

}  // namespace pixtrel
