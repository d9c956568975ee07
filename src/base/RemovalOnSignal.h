#pragma once
// Files to remove when SIGINT, SIGTERM or SIGHUP ends the process: a save that has to use a
// named temporary file registers it here, so an interrupted save leaves nothing behind.
//
// The handlers go in on first use. A signal the program handles itself goes on to its handler
// and nothing is removed (the program lives on and cleans up as usual); one whose default action
// ends the process removes the files, then ends it. A signal the process ignores stays ignored.
#include <string>

namespace pixtrel {

// Registers Path; returns the slot to give to UnregisterRemovalOnSignal, or -1 when every slot
// is taken (the file is then not removed on a signal).
int RegisterRemovalOnSignal(const std::string& path) noexcept;
void UnregisterRemovalOnSignal(int slot) noexcept;

}  // namespace pixtrel
