/*
 * Answers load-time questions through dialogs parented to one widget. PNG questions go to the
 * owned box set, and the plane query goes to a text input box.
 */
#include "app/ui/formats/LoadQuestionHandlers.h"

#include "app/ui/dialogs/InputText.h"
#include "app/ui/shell/QtText.h"

namespace pixtrel {

TLoadQuestionHandlers::TLoadQuestionHandlers(TPNGLoadQuestionBoxes::TOpenDocument openDocument, QWidget* parent)
    : png_(std::move(openDocument), parent), parent_(parent) {}

std::optional<std::string> TLoadQuestionHandlers::InputQuery(const std::string& caption, const std::string& prompt,
                                                             const std::string& value) {
  QString text = ToQt(value);
  // Cancelling returns nullopt; otherwise the edited text comes back.
  if (!InputText(ToQt(caption), ToQt(prompt), text, false, {}, 0, parent_)) return std::nullopt;
  return FromQt(text);
}

}  // namespace pixtrel
