#pragma once
// The prompt the shell generates for a command whose parameters have no dialog of their own: it
// asks, under the row's labels, for every parameter no setting fills. Which parameters those
// are and what the prompt is called is decided here, without widgets.
#include <string>
#include <vector>

#include "app/operations/catalogue/CommandRow.h"

namespace pixtrel {

// The parameters the prompt asks for, in row order (none: the command asks nothing).
std::vector<const TParameterSpec*> PromptedParameters(const TCommandRow& row);

// The prompt's caption: the row's prompt caption, else the command's name ("Lapp filter").
std::string PromptCaption(const TCommandRow& row);

}  // namespace pixtrel
