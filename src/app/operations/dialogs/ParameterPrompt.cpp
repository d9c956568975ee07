/*
 * Reads the command row to decide which parameters the prompt asks for and what it is called. The
 * returned pointers point into row.parameters, so they are only valid while that row exists.
 */
#include "app/operations/dialogs/ParameterPrompt.h"

#include "app/operations/catalogue/OperationCatalogue.h"

namespace pixtrel {

std::vector<const TParameterSpec*> PromptedParameters(const TCommandRow& row) {
  std::vector<const TParameterSpec*> asked;
  for (const TParameterSpec& spec : row.parameters)
    if (spec.source == TParameterSource::Prompt) asked.push_back(&spec);
  return asked;
}

std::string PromptCaption(const TCommandRow& row) {
  return row.promptCaption.empty() ? UndoName(row.caption) : std::string(row.promptCaption);
}

}  // namespace pixtrel
