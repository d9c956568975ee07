#pragma once
// Files to remove when SIGINT, SIGTERM or SIGHUP ends the process: a save that has to use a
// named temporary file registers it here, so an interrupted save leaves nothing behind.
//
// The handlers go in on first use and pass the signal on to whatever handled it before (or end
// the process as the default action would); a signal the process ignores stays ignored.
#include <string>

namespace pixtrel {

// Registers Path; returns the slot to give to UnregisterRemovalOnSignal, or -1 when every slot
// is taken (the file is then not removed on a signal).
int RegisterRemovalOnSignal(const std::string& path) noexcept;
void UnregisterRemovalOnSignal(int slot) noexcept;

}  // namespace pixtrel
