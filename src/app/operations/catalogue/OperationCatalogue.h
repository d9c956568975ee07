#pragma once
// The command catalogue: one row per command of the shell, in menu order. Menus, actions, the
// enabling rules, the dispatcher and pixtrel-cli are all driven from these rows.
#include <span>
#include <string>
#include <string_view>

#include "app/operations/catalogue/CommandRow.h"

namespace pixtrel {

std::span<const TCommandRow> OperationCatalogue();

// The row of a command (every TCommandId has one).
const TCommandRow& CommandRow(TCommandId id);

// The declaration of the command's parameter Name; raises "Unknown parameter: NAME".
const TParameterSpec& CommandParameter(TCommandId id, std::string_view name);

// The row whose CLI name is Name, or nullptr.
const TCommandRow* FindCommandByCliName(std::string_view name);

// The command's CLI name: the row's cliName if it has one, else its caption in lower case, words
// joined by "-", without "&", "..." or a trailing colon ("Median filter..." -> "median-filter").
std::string CliName(const TCommandRow& row);

// Caption without accelerator markers ("&&" stays one "&"), without a trailing "..." and then
// without remaining trailing dots: the name an undo step gets.
std::string UndoName(std::string_view caption);

// Shown for a command whose algorithm has not landed yet; pixtrel-cli refuses it with it too.
inline constexpr std::string_view kNotAvailableYet = "Not available yet";

}  // namespace pixtrel
