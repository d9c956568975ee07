#pragma once
// "Median filter": the window size, previewed on the worker through the command's handler.
#include "app/ui/dialogs/HandlerPreviewForm.h"

namespace pixtrel {

class TMedianFilterImageForm : public THandlerPreviewForm {
  Q_OBJECT

public:
  TMedianFilterImageForm(TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner);
};

}  // namespace pixtrel
