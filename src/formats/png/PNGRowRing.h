#pragma once
// A bounded ring of row buffers between two threads: a worker fills the rows of one pass in order
// (inflating them), while the calling thread takes them in the same order to unfilter and convert
// them. The worker never gets more than the ring's size ahead of the oldest row still held.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pixtrel::png {

class TRowRing {
public:
  // Fills one row buffer (it may be resized); called on the worker thread, once per row, in order.
  using TFillRow = std::function<void(std::vector<uint8_t>& row)>;

  // Starts the worker at once. `slots` is at least 2: the row being converted and the one above.
  TRowRing(uint32_t rows, size_t slots, TFillRow fillRow);
  // Stops the worker after the row it is filling and waits for it; never throws.
  ~TRowRing();
  TRowRing(const TRowRing&) = delete;
  TRowRing& operator=(const TRowRing&) = delete;

  // Waits for row `index` (rows are taken in order). When the worker failed on this row, it is
  // joined first and its exception is raised unchanged, so a failure shows at the same row, with
  // the same type and message, as when the rows are filled on the calling thread.
  std::vector<uint8_t>& Take(uint32_t index);
  // Row `index` and the rows before it are no longer used: their buffers may be refilled.
  void Release(uint32_t index);

private:
  void Fill();
  void Stop() noexcept;

  const uint32_t rows_;
  std::vector<std::vector<uint8_t>> slots_;
  TFillRow fillRow_;
  std::mutex lock_;
  std::condition_variable rowFilled_, slotFreed_;
  uint32_t filled_ = 0;    // rows the worker has finished
  uint32_t released_ = 0;  // rows the calling thread has given back
  bool stopping_ = false;
  std::exception_ptr failure_;  // what the worker threw while filling row filled_
  std::thread thread_;
};

}  // namespace pixtrel::png
