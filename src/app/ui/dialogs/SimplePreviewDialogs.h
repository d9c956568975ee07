#pragma once
// The small preview dialogs of the image menus: "White noise", "Salt & pepper noise",
// "Saturation", "Threshold", "De-interlace" and "Out of focus blur". Each shows its command's
// parameters as rows and previews through the command's handler.
#include <functional>

#include "app/operations/catalogue/CommandId.h"
#include "app/operations/catalogue/ParameterValues.h"

class QWidget;

namespace pixtrel {

class TLinearBitmap;

// The dialog of Command as the dispatcher's parameter prompt: true when confirmed, Values then
// hold its numbers and Image its original pixels.
bool EditWithSimplePreviewDialog(TCommandId command, QWidget* parent, TLinearBitmap& image,
                                 const std::function<void()>& refreshImage, TParameterValues& values);

}  // namespace pixtrel
