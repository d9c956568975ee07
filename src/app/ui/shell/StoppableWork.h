#pragma once
// Long work started from the mouse, run off the main thread so that the windows keep painting
// (and the status bar shows the work's progress) while it goes on.
#include <atomic>
#include <functional>

namespace pixtrel {

// Runs Work on a worker thread and returns when it has ended. Meanwhile the wait cursor shows,
// the user's input to every window is held back, and Escape sets Stop, which Work polls. What
// Work throws is raised here.
void RunStoppable(const std::function<void()>& work, std::atomic<bool>& stop);

}  // namespace pixtrel
