#include "base/MainThread.h"

#include <atomic>

namespace pixtrel {

namespace {
// Set before main starts; std::thread::id is trivially copyable, so the atomic is lock-free or
// at worst a short lock, never a data race between a worker's check and a late record.
std::atomic<std::thread::id> mainThread{std::this_thread::get_id()};
}  // namespace

void RecordMainThread() noexcept { mainThread.store(std::this_thread::get_id()); }
std::thread::id MainThreadId() noexcept { return mainThread.load(); }
bool IsMainThread() noexcept { return std::this_thread::get_id() == MainThreadId(); }

}  // namespace pixtrel
