/*
 * Runs the work of TSimpleThread and TProcessThread on their own std::threads. TSimpleThread
 * starts its counted thread in the member initializer list, after proc_ and data_ in declaration
 * order, so both are set before Execute reads them. Execute turns anything the work throws into a
 * flag and a message, and WaitForAndCheck raises that message as Exception after the join.
 * TProcessThread keeps the thrown exception object itself, and WaitFor rethrows it unchanged.
 */
#include "base/multicore/SimpleThread.h"

#include <utility>

#include "base/Exceptions.h"
#include "base/FloatingPoint.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "base/multicore/ThreadFailure.h"

namespace pixtrel {

// ---- TSimpleThread ---------------------------------------------------------------------------

TSimpleThread::TSimpleThread(TProc proc, void* data)
    : proc_(std::move(proc)),
      data_(data),
      thread_(multicore_detail::StartCountedThread(&TSimpleThread::Execute, this)) {}

TSimpleThread::~TSimpleThread() { Join(); }

void TSimpleThread::Join() {
  // join() returns only after the thread has really run, so a thread destroyed right after its
  // construction is never torn down before it started.
  if (thread_.joinable()) thread_.join();
}

void TSimpleThread::WaitForAndCheck() {
  Join();
  // The flag is cleared before the throw, so a second call after one failure returns quietly.
  if (!failed_) return;
  failed_ = false;
  std::string message;
  message.swap(errorMessage_);
  throw Exception(std::move(message));
}

void TSimpleThread::Execute() {
  started_.store(true);
  // The floating-point flags are cleared before the work and checked after it, so a throw from
  // CheckFloatingPointFlags is recorded like one from the work itself.
  const CaughtFailure failure = RunCatchingEverything([this] {
    ClearFloatingPointFlags();
    if (proc_) proc_(*this, data_);
    CheckFloatingPointFlags();
  });
  failed_ = failure.failed;
  errorMessage_ = failure.message;
  // The last step undoes the ThreadStarted of StartCountedThread; LiveThreadCount drops even
  // before the join.
  multicore_detail::ThreadFinished();
}

// ---- TProcessThread --------------------------------------------------------------------------

TProcessThread::TProcessThread(TMethod method) : method_(std::move(method)) {
  thread_ = std::thread(&TProcessThread::Execute, this);
}

TProcessThread::~TProcessThread() {
  Terminate();
  if (thread_.joinable()) thread_.join();
}

void TProcessThread::WaitFor() {
  if (thread_.joinable()) thread_.join();
  // std::exchange empties failure_, so the same exception is rethrown only once.
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void TProcessThread::Execute() {
  try {
    if (method_) method_(*this);
  } catch (...) {
    failure_ = std::current_exception();
  }
  finished_.store(true);
}

}  // namespace pixtrel
