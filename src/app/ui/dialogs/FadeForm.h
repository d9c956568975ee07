#pragma once
// The Fade dialog and command: blends the result of the last operation with the image as it was
// before it, with a live preview in the document window.
#include "app/ui/dialogs/ImageManipulationBaseForm.h"

class QComboBox;

namespace pixtrel {

class TFadeSession;
class TPlainImageWindow;

class TFadeImageForm : public TImageManipulationBaseForm {
  Q_OBJECT

public:
  // Target is the document's image (the operation's result); "Selection boundaries" is offered
  // only with SelectionRectangle.
  TFadeImageForm(TFadeSession& session, bool selectionRectangle, TLinearBitmap& target, QWidget* owner,
                 std::function<void()> refreshOwner);

  QComboBox* ModeBox() const { return modes_; }

private:
  QComboBox* modes_;
};

// The Fade command on the window: records the "Fade" step, runs the dialog and counts a change
// on OK; Cancel gives the image back as it was and drops the step. Raises what the session
// raises ("Can't undo", "Invalid bitmap size") before anything is shown.
void RunFadeCommand(TPlainImageWindow& window, QWidget* parent);

}  // namespace pixtrel
