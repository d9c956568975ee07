#pragma once
// Persistent threads that run framework blocks, so that a run does not pay for creating and
// joining a thread per block. A block is handed to an idle worker of the pool; when none is
// idle (nested runs, runs started side by side from several threads) the caller starts a thread
// of its own, so a run never waits for a worker to become free and nesting cannot deadlock.
#include <atomic>
#include <cstdint>
#include <functional>

namespace pixtrel::multicore_detail {

class TPooledWorker;

// A block handed to a pooled worker. WaitUntilDone returns once the worker has finished with
// the job and will not touch it again.
class TPooledJob {
public:
  TPooledJob() = default;
  TPooledJob(const TPooledJob&) = delete;
  TPooledJob& operator=(const TPooledJob&) = delete;

  // Hands Work to an idle pooled worker (starting one if the pool is not full). False when
  // every worker is busy and the pool is full; Work is then not run.
  bool TryStart(std::function<void()> work);
  bool Started() const { return worker_ != nullptr; }
  void WaitUntilDone();

private:
  TPooledWorker* worker_ = nullptr;
  uint32_t ticket_ = 0;
};

// Upper bound of pooled workers; the framework never asks for more than 15 extra threads per run.
inline constexpr int kMaxPooledWorkers = 15;

}  // namespace pixtrel::multicore_detail
