#include "base/RemovalOnSignal.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace pixtrel {

namespace {

constexpr int kSlots = 32;
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Only plain memory and atomics: the handler may run at any instruction of any thread.
char gPaths[kSlots][PATH_MAX];
std::atomic<bool> gSlotUsed[kSlots];
struct sigaction gPrevious[sizeof kSignals / sizeof kSignals[0]];

int IndexOf(int signalNumber) {
  for (int i = 0; i < static_cast<int>(std::size(kSignals)); ++i)
    if (kSignals[i] == signalNumber) return i;
  return 0;
}

// A handler the program had before keeps the signal (the main window quits its event loop, and a
// save under way finishes or cleans up as usual); only where the signal ends the process at once
// are the files removed first.
void RemoveRegisteredFiles(int signalNumber, siginfo_t* info, void* context) {
  const struct sigaction& previous = gPrevious[IndexOf(signalNumber)];
  if (previous.sa_flags & SA_SIGINFO) {
    previous.sa_sigaction(signalNumber, info, context);
  } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signalNumber);
  } else {
    for (int i = 0; i < kSlots; ++i)
      if (gSlotUsed[i].load(std::memory_order_acquire)) ::unlink(gPaths[i]);
    // The default action: it ends the process once this handler returns and unblocks it.
    ::sigaction(signalNumber, &previous, nullptr);
    ::raise(signalNumber);
  }
}

void InstallHandlers() {
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    ::sigaction(kSignals[i], nullptr, &gPrevious[i]);
    if (!(gPrevious[i].sa_flags & SA_SIGINFO) && gPrevious[i].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_sigaction = RemoveRegisteredFiles;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(kSignals[i], &action, nullptr);
  }
}

std::mutex gRegistration;  // between registering threads; the handler never takes it

}  // namespace

int RegisterRemovalOnSignal(const std::string& path) noexcept {
  if (path.size() >= PATH_MAX) return -1;
  static std::once_flag installed;
  std::call_once(installed, InstallHandlers);
  std::lock_guard lock(gRegistration);
  for (int i = 0; i < kSlots; ++i) {
    if (gSlotUsed[i].load(std::memory_order_relaxed)) continue;
    std::memcpy(gPaths[i], path.c_str(), path.size() + 1);
    gSlotUsed[i].store(true, std::memory_order_release);
    return i;
  }
  return -1;
}

void UnregisterRemovalOnSignal(int slot) noexcept {
  if (slot < 0 || slot >= kSlots) return;
  std::lock_guard lock(gRegistration);
  gSlotUsed[slot].store(false, std::memory_order_release);
}

}  // namespace pixtrel
