#pragma once
// The one mechanism that splits pixel work over the processor cores. A work item splits an
// inclusive range of integers (usually image rows) into contiguous blocks, runs block 0 on the
// calling thread and every other block on a worker thread, waits for them all and turns a failure
// in any worker into one exception in the calling thread. Workers are kept in a pool between runs
// (base/multicore/WorkerPool.h); a run that finds none idle creates threads of its own.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "base/multicore/WorkerPool.h"

namespace pixtrel {

// Number of logical processors this process may run on (asked once, then cached), or the value
// of an active ProcessorCountOverride.
int32_t ProcessorCount();

// Lets tests run the one-processor and many-thread splits on any machine: while an override is
// alive, ProcessorCount() returns its count. Overrides nest; the previous count comes back on
// destruction. Not for use while a run is in progress on another thread.
class ProcessorCountOverride {
public:
  explicit ProcessorCountOverride(int32_t count);
  ~ProcessorCountOverride();
  ProcessorCountOverride(const ProcessorCountOverride&) = delete;
  ProcessorCountOverride& operator=(const ProcessorCountOverride&) = delete;

private:
  int32_t previous_;
};

// Whether more than one thread may be used (true in a program; tests may switch it off).
bool ParallelEnabled();
void SetParallelEnabled(bool enabled);

// Framework threads (block workers and TSimpleThread) created and not yet done with their work.
// Only a hint for sizing later splits.
int32_t LiveThreadCount();

// Threads for a new run: ThreadsPerCore x processors minus the framework threads already running,
// clamped to 1..MaxThreads; 1 when parallelism is off or there is one processor. A processor
// count or ThreadsPerCore of 0 counts as 1.
int32_t WorkerThreadCount(int32_t threadsPerCore, int32_t maxThreads);

// One block of a split: rows First..Last inclusive, block number Index.
struct TThreadBlock {
  int32_t First;
  int32_t Last;
  int32_t Index;
};

// One pointer per block; Run fills it with TThreadBlock pointers, callers of ExecuteBlocks may
// point at records of their own.
using TThreadDataArray = std::vector<void*>;

class TMultiCoreProcessThread;

class TMultiCoreProcess {
public:
  enum : int32_t { StatusOk = 0, StatusFailed = 1, StatusAborted = 2 };

  virtual ~TMultiCoreProcess() = default;

  // Splits First..Last into blocks of at least MinBlockSize (0 counts as 1), one per thread, and
  // executes them. Threads = 0 chooses WorkerThreadCount(1, 16).
  void Run(int32_t first, int32_t last, int32_t minBlockSize, int32_t threads);

  // Executes one block per element. On one processor the blocks run in order on the calling
  // thread and exceptions pass unchanged. Otherwise a worker failure raises Exception with the
  // first recorded message after the join, a worker abort raises EAbort (an error outranks it),
  // and a failure of the calling thread's own block propagates unchanged after the join.
  void ExecuteBlocks(const TThreadDataArray& threadData);

  // True once a block has failed or aborted; long blocks poll it between rows and stop early.
  bool Aborted() const { return status_.load(std::memory_order_relaxed) != StatusOk; }

  // The split Run uses, exposed so that callers and tests can see the blocks it makes.
  static std::vector<TThreadBlock> SplitRange(int32_t first, int32_t last, int32_t minBlockSize, int32_t threads);

protected:
  // Processes one block. Thread is the worker running it, or nullptr on the calling thread
  // (the only block that should report progress).
  virtual void ProcessBlock(TMultiCoreProcessThread* thread, void* data) = 0;

private:
  friend class TMultiCoreProcessThread;
  void RunBlockChecked(TMultiCoreProcessThread* thread, void* data);
  void RecordWorkerFailure(bool isAbort, std::string message);
  void RaiseRecordedFailure();

  std::atomic<int32_t> status_{StatusOk};
  std::mutex failureLock_;
  std::string errorMessage_;  // the first worker error's message; read after the join
};

// A worker running one block of a work item: on an idle pooled thread when there is one, else on
// a thread of its own. Starts on construction; destruction waits for the end of the block.
// Catches everything its block throws and records it in the work item.
class TMultiCoreProcessThread {
public:
  TMultiCoreProcessThread(TMultiCoreProcess& process, void* data);
  ~TMultiCoreProcessThread();
  TMultiCoreProcessThread(const TMultiCoreProcessThread&) = delete;
  TMultiCoreProcessThread& operator=(const TMultiCoreProcessThread&) = delete;

private:
  void Execute();

  TMultiCoreProcess* process_;
  void* data_;
  multicore_detail::TPooledJob pooled_;
  std::thread thread_;  // only when no pooled worker was idle
};

// Applies Body to every index of a range; each block calls it in increasing order.
// After ShareRange, the blocks of a run instead take chunks of the shared range in turn, each
// thread its chunks in increasing order: a thread slowed down by other work on its core then
// does less of the range and the others do more. Body is still called once per index.
class TParallelForProcess : public TMultiCoreProcess {
public:
  explicit TParallelForProcess(std::function<void(int32_t)> body) : body_(std::move(body)) {}

  // Shares First..Last between the blocks of the next run in chunks of ChunkSize indices.
  void ShareRange(int32_t first, int32_t last, int32_t chunkSize);

protected:
  void ProcessBlock(TMultiCoreProcessThread* thread, void* data) override;

private:
  void ProcessSharedChunks();

  std::function<void(int32_t)> body_;
  bool sharing_ = false;
  int64_t sharedLast_ = 0;
  int64_t chunkSize_ = 1;
  std::atomic<int64_t> nextChunk_{0};
};

// A task of ParallelRun: a callable and the argument it is called with.
struct TParallelTask {
  std::function<void(void*)> Task;
  void* Argument = nullptr;
};

// Runs independent tasks side by side, tasks First..Last of each block in order.
class TParallelRunProcess : public TMultiCoreProcess {
public:
  explicit TParallelRunProcess(std::span<const TParallelTask> tasks) : tasks_(tasks.begin(), tasks.end()) {}

protected:
  void ProcessBlock(TMultiCoreProcessThread* thread, void* data) override;

private:
  std::vector<TParallelTask> tasks_;
};

// Body(i) for i = First..Last, split over WorkerThreadCount(ThreadsPerCore, 16) threads.
void ParallelFor(int32_t first, int32_t last, std::function<void(int32_t)> body, int32_t minBlockSize = 1,
                 int32_t threadsPerCore = 1);

// Runs every task once, side by side.
void ParallelRun(std::span<const TParallelTask> tasks);

// Bookkeeping of LiveThreadCount for threads of other classes in this folder.
namespace multicore_detail {
void ThreadStarted();
void ThreadFinished();

// Starts a thread counted in LiveThreadCount; the count is undone if the start fails. The
// thread's own code calls ThreadFinished() as its last step.
template <typename Function, typename Object>
std::thread StartCountedThread(Function function, Object* object) {
  ThreadStarted();
  try {
    return std::thread(function, object);
  } catch (...) {
    ThreadFinished();
    throw;
  }
}
}  // namespace multicore_detail

}  // namespace pixtrel
