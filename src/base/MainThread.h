#pragma once
// The program's main thread, recorded when the program starts (during static initialisation,
// which runs on the thread that enters main) so that no UI library needs to be asked. Code that
// may use process-wide single-thread objects (the global symbol table) checks it.
#include <thread>

namespace pixtrel {

// Records the calling thread as the main thread. The program's start calls it again from main
// for clarity; tests may call it from the thread they treat as the main one.
void RecordMainThread() noexcept;
std::thread::id MainThreadId() noexcept;
bool IsMainThread() noexcept;

}  // namespace pixtrel
