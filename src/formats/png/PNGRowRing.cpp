#include "formats/png/PNGRowRing.h"

#include <algorithm>
#include <utility>

#include "base/multicore/MultiCoreProcessing.h"

namespace pixtrel::png {

TRowRing::TRowRing(uint32_t rows, size_t slots, TFillRow fillRow)
    : rows_(rows), slots_(std::max<size_t>(slots, 2)), fillRow_(std::move(fillRow)) {
  thread_ = multicore_detail::StartCountedThread(&TRowRing::Fill, this);
}

TRowRing::~TRowRing() { Stop(); }

void TRowRing::Stop() noexcept {
  {
    std::lock_guard guard(lock_);
    stopping_ = true;
  }
  slotFreed_.notify_one();
  if (thread_.joinable()) thread_.join();
}

std::vector<uint8_t>& TRowRing::Take(uint32_t index) {
  std::unique_lock guard(lock_);
  rowFilled_.wait(guard, [&] { return filled_ > index || failure_; });
  if (filled_ > index) return slots_[index % slots_.size()];
  // The worker stopped at this row: its error is this row's error.
  std::exception_ptr failure = std::exchange(failure_, nullptr);
  guard.unlock();
  Stop();
  std::rethrow_exception(failure);
}

void TRowRing::Release(uint32_t index) {
  {
    std::lock_guard guard(lock_);
    released_ = std::max(released_, index + 1);
  }
  slotFreed_.notify_one();
}

void TRowRing::Fill() {
  try {
    for (uint32_t row = 0; row < rows_; ++row) {
      {
        std::unique_lock guard(lock_);
        slotFreed_.wait(guard, [&] { return stopping_ || row < released_ + slots_.size(); });
        if (stopping_) break;
      }
      // The slot is the worker's alone until `filled_` passes it, so it is filled unlocked.
      fillRow_(slots_[row % slots_.size()]);
      {
        std::lock_guard guard(lock_);
        filled_ = row + 1;
      }
      rowFilled_.notify_one();
    }
  } catch (...) {
    {
      std::lock_guard guard(lock_);
      failure_ = std::current_exception();
    }
    rowFilled_.notify_one();
  }
  multicore_detail::ThreadFinished();
}

}  // namespace pixtrel::png
