/*
 * Answers the PNG loader's questions with the shell's dialogs: a yes/no message box for each
 * confirmation, the colour picker for the merge background and the display gamma correction. An
 * alpha channel opened on its own goes to the callback given at construction.
 */
#include "app/ui/formats/PNGLoadQuestionBoxes.h"

#include "app/document/LoadFollowUp.h"
#include "app/ui/dialogs/MessageDialog.h"
#include "app/ui/shell/QtText.h"
#include "formats/ui/ColorChoice.h"

namespace pixtrel {

namespace {
// The background a merged alpha channel is shown over, until the user picks another.
constexpr TColor kWhite = 0xFFFFFF;
}  // namespace

bool TPNGLoadQuestionBoxes::Confirm(const std::string& text) {
  return MessageDialog(ToQt(text), TMessageType::Confirmation, mbYes | mbNo, parent_) == mrYes;
}

std::optional<TColor> TPNGLoadQuestionBoxes::ChooseBackground() {
  TColor color = kWhite;
  // The picker starts at white; a cancelled picker gives nullopt, so the caller can tell "no
  // choice" from a chosen white.
  if (!PickColor(color, parent_)) return std::nullopt;
  return color;
}

void TPNGLoadQuestionBoxes::CorrectGamma(TLinearBitmap& image, double exponent) {
  CorrectDisplayGamma(image, exponent);
}

void TPNGLoadQuestionBoxes::OpenAsDocument(TLinearBitmap alpha, const std::string& title) {
  // With no callback set, the alpha image is dropped here.
  if (openDocument_) openDocument_(std::move(alpha), title);
}

}  // namespace pixtrel
