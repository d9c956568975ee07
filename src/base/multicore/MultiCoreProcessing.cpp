/*
 * Splits an integer range into blocks and calls the virtual ProcessBlock on each. Block 0 runs on
 * the calling thread and each other block on a worker, which is either pooled or a newly started
 * thread; afterwards the first recorded error is raised. A process-wide count of live workers
 * lowers the thread count that later runs request. The processor count is read once from the
 * affinity mask, unless an override is in force. ParallelFor either gives each thread a fixed
 * block or, with more than one thread, lets every thread pull chunks from a shared atomic cursor.
 */
#include "base/multicore/MultiCoreProcessing.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "base/Exceptions.h"
#include "base/FloatingPoint.h"
#include "base/multicore/ThreadFailure.h"

namespace pixtrel {
namespace {

// 0 means the system has not been asked yet.
std::atomic<int32_t> CachedProcessorCount{0};
// 0 means no override; ProcessorCountOverride stores at least 1.
std::atomic<int32_t> ProcessorCountOverrideValue{0};
std::atomic<int32_t> LiveThreads{0};
std::atomic<bool> ParallelIsEnabled{true};

int32_t AskSystemForProcessorCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The affinity mask counts only the processors this process may run on; the online count and
  // then 1 are fallbacks.
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int32_t>(online) : 1;
}

constexpr int32_t AtLeastOne(int32_t value) { return value < 1 ? 1 : value; }

}  // namespace

namespace multicore_detail {
// Relaxed: the count only sizes later runs in WorkerThreadCount and orders no other memory.
void ThreadStarted() { LiveThreads.fetch_add(1, std::memory_order_relaxed); }
void ThreadFinished() { LiveThreads.fetch_sub(1, std::memory_order_relaxed); }
}  // namespace multicore_detail

int32_t ProcessorCount() {
  const int32_t forced = ProcessorCountOverrideValue.load(std::memory_order_relaxed);
  if (forced > 0) return forced;
  int32_t cached = CachedProcessorCount.load(std::memory_order_relaxed);
  // Two threads may both ask the system here; they store the same count.
  if (cached == 0) {
    cached = AtLeastOne(AskSystemForProcessorCount());
    CachedProcessorCount.store(cached, std::memory_order_relaxed);
  }
  return cached;
}

ProcessorCountOverride::ProcessorCountOverride(int32_t count)
    : previous_(ProcessorCountOverrideValue.exchange(AtLeastOne(count))) {}

ProcessorCountOverride::~ProcessorCountOverride() { ProcessorCountOverrideValue.store(previous_); }

bool ParallelEnabled() { return ParallelIsEnabled.load(std::memory_order_relaxed); }
void SetParallelEnabled(bool enabled) { ParallelIsEnabled.store(enabled); }
int32_t LiveThreadCount() { return LiveThreads.load(std::memory_order_relaxed); }

int32_t WorkerThreadCount(int32_t threadsPerCore, int32_t maxThreads) {
  const int32_t processors = ParallelEnabled() ? ProcessorCount() : 1;
  if (processors < 2) return processors;
  // Example: 8 processors, 1 thread per core and 3 live workers ask for 5; with 10 live workers
  // the result is clamped up to 1.
  const int32_t wanted = AtLeastOne(threadsPerCore) * processors - LiveThreadCount();
  return std::clamp(wanted, 1, AtLeastOne(maxThreads));
}

// ---- TMultiCoreProcess ---------------------------------------------------------------------

std::vector<TThreadBlock> TMultiCoreProcess::SplitRange(int32_t first, int32_t last, int32_t minBlockSize,
                                                        int32_t threads) {
  // 64-bit so that a range spanning the whole 32-bit domain cannot overflow the count.
  const int64_t count = static_cast<int64_t>(last) - first + 1;
  // Example: 0..99, minimum 10, 3 threads: the block size is max(10, 33) = 33 and there are 3
  // blocks, 0–32, 33–65 and 66–98, with the last widened to 99 below.
  const int64_t blockSize = std::max<int64_t>(AtLeastOne(minBlockSize), count / AtLeastOne(threads));
  // A range shorter than one block still gets a single block, which the next lines then end at
  // last.
  const int64_t blockCount = std::max<int64_t>(1, count / blockSize);
  std::vector<TThreadBlock> blocks(static_cast<size_t>(blockCount));
  for (int64_t i = 0; i < blockCount; ++i) {
    blocks[i].First = static_cast<int32_t>(first + blockSize * i);
    blocks[i].Last = static_cast<int32_t>(first + blockSize * (i + 1) - 1);
    blocks[i].Index = static_cast<int32_t>(i);
  }
  blocks.back().Last = last;  // the last block takes the remainder
  return blocks;
}

void TMultiCoreProcess::Run(int32_t first, int32_t last, int32_t minBlockSize, int32_t threads) {
  // 0 lets the processor count and the live workers decide, with at most 16 threads.
  if (threads == 0) threads = WorkerThreadCount(1, 16);
  std::vector<TThreadBlock> blocks = SplitRange(first, last, minBlockSize, threads);
  TThreadDataArray data;
  data.reserve(blocks.size());
  // The pointers into blocks stay valid because ExecuteBlocks returns before blocks goes out of
  // scope.
  for (TThreadBlock& block : blocks) data.push_back(&block);
  ExecuteBlocks(data);
}

// Every block starts with clear floating-point flags and checks them at its end, so that an
// invalid operation, a division by zero or an overflow inside it is an error of the run.
void TMultiCoreProcess::RunBlockChecked(TMultiCoreProcessThread* thread, void* data) {
  ClearFloatingPointFlags();
  ProcessBlock(thread, data);
  CheckFloatingPointFlags();
}

void TMultiCoreProcess::ExecuteBlocks(const TThreadDataArray& threadData) {
  if (threadData.empty()) return;
  if (ProcessorCount() < 2) {
    // With fewer than two processors the blocks run one after another on the caller, and a
    // throwing block stops the remaining blocks.
    for (void* data : threadData) RunBlockChecked(nullptr, data);
    return;
  }
  // Reset so that a status or message from an earlier run on this object is not raised again.
  status_.store(StatusOk);
  errorMessage_.clear();
  {
    // Destroying the vector joins every worker, also when block 0 throws.
    std::vector<std::unique_ptr<TMultiCoreProcessThread>> workers;
    workers.reserve(threadData.size() - 1);
    try {
      for (size_t i = 1; i < threadData.size(); ++i)
        workers.push_back(std::make_unique<TMultiCoreProcessThread>(*this, threadData[i]));
      // Block 0 starts only after every worker has been launched, so it runs alongside them.
      RunBlockChecked(nullptr, threadData[0]);
    } catch (...) {
      status_.store(StatusFailed);  // tells polling workers to stop early
      throw;
    }
  }
  // Reached only after all workers are joined, so every failure has been recorded.
  RaiseRecordedFailure();
}

// Recording takes a lock: an error that follows an abort must still keep its message, and a bare
// exchange of Status cannot give "first error wins" and "error outranks abort" together.
void TMultiCoreProcess::RecordWorkerFailure(bool isAbort, std::string message) {
  std::lock_guard<std::mutex> guard(failureLock_);
  // Example: A aborts (status Aborted), then B fails with "x" (Failed, "x"), then C fails with
  // "y", which is ignored; an abort after a failure changes nothing.
  const int32_t previous = status_.load();
  if (isAbort) {
    if (previous == StatusOk) status_.store(StatusAborted);
    return;
  }
  if (previous == StatusFailed) return;  // the first error's message wins
  errorMessage_ = std::move(message);
  status_.store(StatusFailed);
}

void TMultiCoreProcess::RaiseRecordedFailure() {
  switch (status_.load()) {
    case StatusFailed: throw Exception(errorMessage_);
    case StatusAborted: throw EAbort();
    default: return;
  }
}

// ---- TMultiCoreProcessThread -----------------------------------------------------------------

TMultiCoreProcessThread::TMultiCoreProcessThread(TMultiCoreProcess& process, void* data)
    : process_(&process), data_(data) {
  // Counted before the hand-over: the pooled worker's last step is ThreadFinished().
  multicore_detail::ThreadStarted();
  bool pooled = false;
  try {
    pooled = pooled_.TryStart([this] { Execute(); });
  } catch (...) {
    multicore_detail::ThreadFinished();
    throw;
  }
  if (pooled) return;
  // The count taken above is given back before the fallback thread is started.
  multicore_detail::ThreadFinished();
  thread_ = multicore_detail::StartCountedThread(&TMultiCoreProcessThread::Execute, this);
}

TMultiCoreProcessThread::~TMultiCoreProcessThread() {
  // Waits for a pooled run, then joins a started thread; either can be absent.
  pooled_.WaitUntilDone();
  if (thread_.joinable()) thread_.join();
}

void TMultiCoreProcessThread::Execute() {
  const CaughtFailure failure = RunCatchingEverything([this] { process_->RunBlockChecked(this, data_); });
  // Every exception is caught inside the worker and turned into a recorded status, so none escapes
  // the thread.
  if (failure.failed) process_->RecordWorkerFailure(failure.isAbort, failure.message);
  // Last step, after the failure is recorded.
  multicore_detail::ThreadFinished();
}

// ---- Ready-made work items -------------------------------------------------------------------

void TParallelForProcess::ShareRange(int32_t first, int32_t last, int32_t chunkSize) {
  // Makes every block ignore its own bounds and pull chunks instead.
  sharing_ = true;
  nextChunk_.store(first, std::memory_order_relaxed);
  sharedLast_ = last;
  chunkSize_ = AtLeastOne(chunkSize);
}

void TParallelForProcess::ProcessBlock(TMultiCoreProcessThread*, void* data) {
  if (sharing_) {
    ProcessSharedChunks();
    return;
  }
  const auto& block = *static_cast<const TThreadBlock*>(data);
  // An int64 index, so a block ending at INT32_MAX still ends its loop.
  for (int64_t i = block.First; i <= block.Last; ++i) body_(static_cast<int32_t>(i));
}

void TParallelForProcess::ProcessSharedChunks() {
  for (;;) {
    // fetch_add claims a chunk. Example: 0..9 with chunk 4 gives 0–3, 4–7 and 8–9, then 12 > 9
    // ends each thread.
    const int64_t first = nextChunk_.fetch_add(chunkSize_, std::memory_order_relaxed);
    if (first > sharedLast_) return;
    const int64_t last = std::min(first + chunkSize_ - 1, sharedLast_);
    for (int64_t i = first; i <= last; ++i) body_(static_cast<int32_t>(i));
  }
}

void TParallelRunProcess::ProcessBlock(TMultiCoreProcessThread*, void* data) {
  const auto& block = *static_cast<const TThreadBlock*>(data);
  for (int64_t i = block.First; i <= block.Last; ++i) {
    const TParallelTask& task = tasks_[static_cast<size_t>(i)];
    // A task without a function is skipped.
    if (task.Task) task.Task(task.Argument);
  }
}

namespace {

// About kChunksPerThread chunks per thread: small enough to even out a thread that loses its
// core for a while, large enough that taking a chunk costs nothing beside the work in it.
constexpr int64_t kChunksPerThread = 16;

int32_t SharedChunkSize(int32_t first, int32_t last, int32_t minBlockSize, int32_t threads) {
  const int64_t count = static_cast<int64_t>(last) - first + 1;
  // Example: 0..9999 with 4 threads: 10000 / 64 = 156 per chunk, unless minBlockSize is larger.
  return static_cast<int32_t>(std::max<int64_t>(AtLeastOne(minBlockSize), count / (threads * kChunksPerThread)));
}

}  // namespace

void ParallelFor(int32_t first, int32_t last, std::function<void(int32_t)> body, int32_t minBlockSize,
                 int32_t threadsPerCore) {
  const int32_t threads = WorkerThreadCount(threadsPerCore, 16);
  TParallelForProcess process(std::move(body));
  // With one thread the range is not shared, and Run puts it in a single block.
  if (threads > 1) process.ShareRange(first, last, SharedChunkSize(first, last, minBlockSize, threads));
  process.Run(first, last, minBlockSize, threads);
}

void ParallelRun(std::span<const TParallelTask> tasks) {
  if (tasks.empty()) return;
  TParallelRunProcess process(tasks);
  // One index per task with a minimum block size of 1; threads 0 lets Run choose the thread count.
  process.Run(0, static_cast<int32_t>(tasks.size()) - 1, 1, 0);
}

}  // namespace pixtrel
