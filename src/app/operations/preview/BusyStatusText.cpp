/*
 * Gives the status-bar text for a command; only deskewing has one.
 */
#include "app/operations/preview/BusyStatusText.h"

namespace pixtrel {

std::string_view BusyStatusText(TCommandId command) {
  if (command == TCommandId::DeskewImage) return "Aligning...";
  return {};
}

}  // namespace pixtrel
