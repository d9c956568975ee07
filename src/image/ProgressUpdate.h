#pragma once
// The image model's process-wide progress callback. Long operations report a percentage
// 0..100 (100 when done) or -n for step n of an operation of unknown length. The receiver
// is installed by the application shell; preview dialogs redirect it for a background run
// and restore the previous one afterwards. Calls may come from worker threads, so the
// receiver is held atomically and must itself be safe to call from any thread.
#include <cstdint>

namespace pixtrel {

class TProgressReceiver {
public:
  virtual void ProgressUpdate(int32_t progress) = 0;

protected:
  ~TProgressReceiver() = default;
};

// Installs Receiver (nullptr removes it) and returns the one installed before, for restoring.
// The receiver must stay alive until it has been replaced and no operation still reports.
TProgressReceiver* SetProgressReceiver(TProgressReceiver* receiver) noexcept;

// The receiver installed now, or nullptr.
TProgressReceiver* CurrentProgressReceiver() noexcept;

// Reports progress to the installed receiver, if any.
void ProgressUpdate(int32_t progress);

}  // namespace pixtrel
