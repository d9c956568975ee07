#include "base/multicore/WorkerPool.h"

#include <array>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace pixtrel::multicore_detail {
namespace {

// Tells the processor that this is a spin-wait (saves power, frees the sibling hyperthread).
inline void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

// One persistent thread. It sleeps until a job is posted, runs it and publishes the job's
// ticket as completed. The ticket counters only grow (modulo 2^32), so a waiter never mistakes
// the end of a later job for its own and the worker may be reused before the waiter wakes.
class TPooledWorker {
public:
  TPooledWorker() : thread_(&TPooledWorker::Loop, this) { thread_.detach(); }

  // Claims the worker for one job; false when it is busy.
  bool TryClaim() {
    bool expected = false;
    return busy_.compare_exchange_strong(expected, true, std::memory_order_acquire);
  }

  // Posts work to a claimed worker and returns the job's ticket.
  uint32_t Post(std::function<void()> work) {
    work_ = std::move(work);
    const uint32_t ticket = posted_.load(std::memory_order_relaxed) + 1;
    posted_.store(ticket, std::memory_order_release);
    posted_.notify_one();
    return ticket;
  }

  // Spins a little first: with work shared between the blocks, the last block of a run usually
  // ends within moments of the caller's own.
  void WaitFor(uint32_t ticket) {
    for (int spin = 0; spin < kSpinRounds; ++spin) {
      if (IsCompleted(completed_.load(std::memory_order_acquire), ticket)) return;
      SpinPause();
    }
    for (;;) {
      const uint32_t done = completed_.load(std::memory_order_acquire);
      if (IsCompleted(done, ticket)) return;
      completed_.wait(done, std::memory_order_acquire);
    }
  }

private:
  static bool IsCompleted(uint32_t done, uint32_t ticket) { return static_cast<int32_t>(done - ticket) >= 0; }

  void Loop() {
    uint32_t seen = 0;
    for (;;) {
      uint32_t ticket = WaitForPost(seen);
      seen = ticket;
      std::function<void()> work = std::move(work_);
      work();
      work = nullptr;
      // Free for the next claim before the waiter is released, so that a run that follows at
      // once finds the worker idle.
      busy_.store(false, std::memory_order_release);
      completed_.store(ticket, std::memory_order_release);
      completed_.notify_all();
    }
  }

  // A short spin catches the next block of back-to-back runs without a sleep and wake-up;
  // after it the thread sleeps in the kernel.
  uint32_t WaitForPost(uint32_t seen) {
    for (int spin = 0; spin < kSpinRounds; ++spin) {
      const uint32_t posted = posted_.load(std::memory_order_acquire);
      if (posted != seen) return posted;
      SpinPause();
    }
    for (;;) {
      const uint32_t posted = posted_.load(std::memory_order_acquire);
      if (posted != seen) return posted;
      posted_.wait(seen, std::memory_order_acquire);
    }
  }

  static constexpr int kSpinRounds = 1000;  // some tens of microseconds

  std::atomic<bool> busy_{true};  // claimed by its creator for its first job
  std::atomic<uint32_t> posted_{0};
  std::atomic<uint32_t> completed_{0};
  std::function<void()> work_;  // written by the claimer before posting, moved out by the worker
  std::thread thread_;
};

namespace {

// The pool lives until the process ends and is never destroyed: its idle threads sleep in the
// kernel, and no run started from a static destructor can find it gone.
class TWorkerPool {
public:
  static TWorkerPool& Instance() {
    static TWorkerPool* pool = new TWorkerPool;
    return *pool;
  }

  TPooledWorker* ClaimIdleWorker() {
    const int count = count_.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i)
      if (workers_[i]->TryClaim()) return workers_[i];
    return AddWorker();
  }

private:
  TPooledWorker* AddWorker() {
    std::lock_guard<std::mutex> guard(growLock_);
    const int count = count_.load(std::memory_order_relaxed);
    if (count == kMaxPooledWorkers) return nullptr;
    workers_[count] = new TPooledWorker;  // comes claimed
    count_.store(count + 1, std::memory_order_release);
    return workers_[count];
  }

  std::mutex growLock_;
  std::atomic<int> count_{0};
  std::array<TPooledWorker*, kMaxPooledWorkers> workers_{};
};

}  // namespace

bool TPooledJob::TryStart(std::function<void()> work) {
  TPooledWorker* worker = TWorkerPool::Instance().ClaimIdleWorker();
  if (worker == nullptr) return false;
  worker_ = worker;
  ticket_ = worker->Post(std::move(work));
  return true;
}

void TPooledJob::WaitUntilDone() {
  if (worker_ != nullptr) worker_->WaitFor(ticket_);
}

}  // namespace pixtrel::multicore_detail
