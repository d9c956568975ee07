#pragma once
// A filter that buffers reads from and writes to Next. Reads and writes at least as large as
// the buffer bypass it.
#include <memory>

#include "streams/Streams.h"

namespace pixtrel {

class TBufferedStream : public TFilterStream {
public:
  static constexpr int32_t kDefaultBufferSize = 65536;

  // A size of -1 means 65536, 0 no buffer in that direction; other sizes below 2 raise
  // EStreamCreate "Invalid buffer size". Buffers are made only in directions Next supports.
  // CanRead, CanWrite and ExactTransfer are taken from Next. With a read buffer, Next's
  // ExactTransfer is switched off for as long as the buffered stream lives (reading ahead must
  // not fail at the end of Next); this stream checks exactness itself.
  TBufferedStream(int32_t readBufferSize, int32_t writeBufferSize, TBaseStream& next);
  // Releases the buffers and restores Next's ExactTransfer. Bytes still waiting in the write
  // buffer are NOT written: call Finish() (or Flush()) first.
  ~TBufferedStream() override;

  // Sets this stream's own flag; Next's flag follows only when there is no read buffer.
  void SetExactTransfer(bool value) override;
  // Raises EInOutError "Error writing to stream - <Next's class>" when Next takes fewer bytes
  // than given; the waiting bytes are dropped then.
  int32_t Write(const void* buffer, int32_t count) override;
  // With ExactTransfer, fewer bytes than asked raise "Read less than expected".
  int32_t Read(void* buffer, int32_t count) override;
  // Next's Available plus the bytes read ahead and not yet delivered.
  int32_t Available() override;
  // Writes the waiting bytes to Next (does not flush Next).
  void Flush() override;
  const char* ClassName() const noexcept override { return "TBufferedStream"; }

  int32_t ReadBufferSize() const noexcept { return readBufferSize_; }
  int32_t WriteBufferSize() const noexcept { return writeBufferSize_; }
  // Bytes read ahead from Next and not yet delivered; they are lost to Next's position when the
  // buffered stream goes away.
  int32_t BufferedReadCount() const noexcept { return readCount_ - readPos_; }
  int32_t PendingWriteCount() const noexcept { return writeCount_; }

  // For a reader that parses the read buffer in place instead of copying it out (the deflate
  // bit reader): the waiting bytes start at WaitingBytes() and stay waiting until Consume()
  // takes them, so the bytes the reader does not use are still there for the next Read.
  const uint8_t* WaitingBytes() const noexcept { return readBuffer_.get() + readPos_; }
  // Count must not exceed BufferedReadCount().
  void Consume(int32_t count) noexcept { readPos_ += count; }
  // Moves the waiting bytes to the front of the read buffer and fills the room behind them
  // from Next; returns the number now waiting (as before at the end of Next). Needs a read
  // buffer.
  int32_t TopUpReadBuffer();

protected:
  // Reads up to ReadBufferSize bytes from Next into the emptied read buffer; returns the count.
  int32_t RefillReadBuffer();
  // Writes Count bytes to Next; a short write raises.
  void WriteToNext(const void* buffer, int32_t count);

  bool restoreExact_ = false;
  std::unique_ptr<uint8_t[]> readBuffer_;
  int32_t readPos_ = 0;
  int32_t readCount_ = 0;
  int32_t readBufferSize_ = 0;
  std::unique_ptr<uint8_t[]> writeBuffer_;
  int32_t writeCount_ = 0;
  int32_t writeBufferSize_ = 0;

private:
  int32_t ReadBuffered(uint8_t* out, int32_t count);
};

}  // namespace pixtrel
