/*
 * Fills the blocks of one pass on a worker thread, at most as many blocks ahead of the consumer as
 * there are slots. The constructor starts `Fill`, and the consumer then calls `Take` and `Release`
 * in block order. `Take` waits on `blockFilled_` and `Release` advances `released_` and wakes the
 * worker through `slotFreed_`, all under `lock_`. An exception in the worker is kept in `failure_`
 * and rethrown by `Take` after the worker is joined.
 */
#include "formats/png/PNGRowRing.h"

#include <algorithm>
#include <utility>

#include "base/multicore/MultiCoreProcessing.h"

namespace pixtrel::png {

TRowBlockRing::TRowBlockRing(uint32_t blocks, size_t slots, TFillBlock fillBlock)
    : blocks_(blocks), slots_(std::max<size_t>(slots, 2)), fillBlock_(std::move(fillBlock)) {
  thread_ = multicore_detail::StartCountedThread(&TRowBlockRing::Fill, this);
}

TRowBlockRing::~TRowBlockRing() { Stop(); }

void TRowBlockRing::Stop() noexcept {
  {
    std::lock_guard guard(lock_);
    stopping_ = true;
  }
  slotFreed_.notify_one();
  if (thread_.joinable()) thread_.join();
}

TRowBlock& TRowBlockRing::Take(uint32_t index) {
  std::unique_lock guard(lock_);
  blockFilled_.wait(guard, [&] { return filled_ > index || failure_; });
  // Blocks reuse slots modulo the ring size: with 3 slots, block 4 lives in slot 1.
  if (filled_ > index) return slots_[index % slots_.size()];
  // The worker stopped at this block: its error is this block's error.
  std::exception_ptr failure = std::exchange(failure_, nullptr);
  guard.unlock();
  // The worker is joined before the exception leaves, so no thread outlives the failure.
  Stop();
  std::rethrow_exception(failure);
}

void TRowBlockRing::Release(uint32_t index) {
  {
    std::lock_guard guard(lock_);
    released_ = std::max(released_, index + 1);
  }
  slotFreed_.notify_one();
}

void TRowBlockRing::Fill() {
  try {
    for (uint32_t block = 0; block < blocks_; ++block) {
      {
        std::unique_lock guard(lock_);
        // With 3 slots and 2 blocks released, block 4 may be filled (4 < 5) but block 5 waits for
        // another release.
        slotFreed_.wait(guard, [&] { return stopping_ || block < released_ + slots_.size(); });
        if (stopping_) break;
      }
      // The slot is the worker's alone until `filled_` passes it, so it is filled unlocked.
      const bool goOn = fillBlock_(block, slots_[block % slots_.size()]);
      {
        std::lock_guard guard(lock_);
        filled_ = block + 1;
      }
      blockFilled_.notify_one();
      // The last block is published before the worker stops, so `Take` still returns it.
      if (!goOn) break;
    }
  } catch (...) {
    {
      std::lock_guard guard(lock_);
      failure_ = std::current_exception();
    }
    blockFilled_.notify_one();
  }
  // Reached on every exit from the loop, normal or thrown.
  multicore_detail::ThreadFinished();
}

}  // namespace pixtrel::png
