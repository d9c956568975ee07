#pragma once
// The preview dialogs of the adaptive filters ("Sharpen...", "Adaptive noise reduction...",
// "Adaptive smooth/sharpen filter...") as the shell's parameter editor runs them.
#include <functional>

#include "app/operations/catalogue/CommandId.h"
#include "app/operations/catalogue/ParameterValues.h"

class QWidget;

namespace pixtrel {

class TLinearBitmap;

bool HasAdaptiveFilterDialog(TCommandId id);

// Shows the command's dialog on Image (previews repaint through RefreshImage); on OK the
// dialog's values go to Values and Image holds its original pixels again. False when cancelled.
bool EditAdaptiveFilter(TCommandId id, QWidget* parent, TLinearBitmap& image, const std::function<void()>& refreshImage,
                        TParameterValues& values);

}  // namespace pixtrel
