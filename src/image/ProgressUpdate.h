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

// The receiver the calling thread reports to now (its TThreadProgressScope's, else the one
// installed), or nullptr.
TProgressReceiver* CurrentProgressReceiver() noexcept;

// Reports progress to the installed receiver, if any.
void ProgressUpdate(int32_t progress);

// Routes the progress of the calling thread to Receiver (nullptr: nowhere) for the scope's
// lifetime, past the process-wide one: a background load (the open dialog's previews) reports
// to its own caller and never moves the main window's progress bar. Scopes nest; other threads
// are not affected.
class TThreadProgressScope {
public:
  explicit TThreadProgressScope(TProgressReceiver* receiver) noexcept;
  ~TThreadProgressScope();
  TThreadProgressScope(const TThreadProgressScope&) = delete;
  TThreadProgressScope& operator=(const TThreadProgressScope&) = delete;

private:
  bool outerActive_;
  TProgressReceiver* outerReceiver_;
};

}  // namespace pixtrel
