#pragma once
// What the status bar says while a long command runs before it reports progress.
#include <string_view>

#include "app/operations/catalogue/CommandId.h"

namespace pixtrel {

// The text for Command, or empty when it has none.
std::string_view BusyStatusText(TCommandId command);

}  // namespace pixtrel
