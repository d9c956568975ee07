#pragma once
// A bounded ring of buffers between two threads: a worker fills the blocks of rows of one pass in
// order (inflating them), while the calling thread takes them in the same order to unfilter and
// convert them. The worker never gets more than the ring's size ahead of the oldest block still
// held.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pixtrel::png {

// Rows of a pass inflated together: their filter bytes and data, one row after the other.
struct TRowBlock {
  std::vector<uint8_t> bytes;  // may hold more than the complete rows
  uint32_t rows = 0;           // complete rows in `bytes`
  std::exception_ptr failure;  // why the block holds fewer rows than it should, if it does
};

class TRowBlockRing {
public:
  // Fills block `index`; called on the worker thread, once per block, in order, until it
  // returns false (a block that records a failure: nothing after it can be read).
  using TFillBlock = std::function<bool(uint32_t index, TRowBlock& block)>;

  // Starts the worker at once. `slots` is at least 2: the block being converted and the one
  // holding the row above it.
  TRowBlockRing(uint32_t blocks, size_t slots, TFillBlock fillBlock);
  // Stops the worker after the block it is filling and waits for it; never throws.
  ~TRowBlockRing();
  TRowBlockRing(const TRowBlockRing&) = delete;
  TRowBlockRing& operator=(const TRowBlockRing&) = delete;

  // Waits for block `index` (blocks are taken in order). When the worker failed on this block, it
  // is joined first and its exception is raised unchanged, so a failure shows at the same block,
  // with the same type and message, as when the blocks are filled on the calling thread.
  TRowBlock& Take(uint32_t index);
  // Block `index` and the blocks before it are no longer used: their buffers may be refilled.
  void Release(uint32_t index);

private:
  void Fill();
  void Stop() noexcept;

  const uint32_t blocks_;
  std::vector<TRowBlock> slots_;
  TFillBlock fillBlock_;
  std::mutex lock_;
  std::condition_variable blockFilled_, slotFreed_;
  uint32_t filled_ = 0;    // blocks the worker has finished
  uint32_t released_ = 0;  // blocks the calling thread has given back
  bool stopping_ = false;
  std::exception_ptr failure_;  // what the worker threw while filling row filled_
  std::thread thread_;
};

}  // namespace pixtrel::png
