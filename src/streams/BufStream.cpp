/*
 * Buffers reads and writes to Next in two separate buffers, each allocated only when Next supports
 * that direction and its size is not 0. Reads come from the read buffer, and requests larger than
 * what is waiting plus a whole buffer go straight into the caller's memory. Writes collect until
 * the buffer is full, and Flush sends the rest. While a read buffer exists, Next's ExactTransfer
 * is turned off so reading ahead may stop short; this stream enforces the flag itself and turns
 * Next's flag back on in the destructor.
 */
#include "streams/BufStream.h"

#include <cstring>

#include "base/Exceptions.h"
#include "base/TextFormat.h"

namespace pixtrel {

namespace {

// -1 stands for the default size, 0 for no buffer; anything else below 2 is refused.
int32_t ResolveBufferSize(int32_t size, bool directionSupported) {
  if (size == -1) size = TBufferedStream::kDefaultBufferSize;
  if (!directionSupported || size == 0) return 0;
  if (size < 2) throw EStreamCreate("Invalid buffer size");
  return size;
}

}  // namespace

TBufferedStream::TBufferedStream(int32_t readBufferSize, int32_t writeBufferSize, TBaseStream& next)
    : TFilterStream(next) {
  SetCanRead(next.CanRead());
  SetCanWrite(next.CanWrite());
  // The base setter records the flag without forwarding it to Next; Next's own flag is handled
  // just below.
  TBaseStream::SetExactTransfer(next.ExactTransfer());
  readBufferSize_ = ResolveBufferSize(readBufferSize, CanRead());
  writeBufferSize_ = ResolveBufferSize(writeBufferSize, CanWrite());
  if (readBufferSize_ > 0) readBuffer_ = std::make_unique<uint8_t[]>(readBufferSize_);
  if (writeBufferSize_ > 0) writeBuffer_ = std::make_unique<uint8_t[]>(writeBufferSize_);
  if (readBuffer_ && next.ExactTransfer()) {
    next.SetExactTransfer(false);
    restoreExact_ = true;
  }
}

TBufferedStream::~TBufferedStream() {
  // Only a flag is set on Next: nothing here can fail.
  if (restoreExact_) Next().SetExactTransfer(true);
}

void TBufferedStream::SetExactTransfer(bool value) {
  TBaseStream::SetExactTransfer(value);
  // Reading ahead must stay free to stop short at the end of Next.
  if (!readBuffer_) Next().SetExactTransfer(value);
}

int32_t TBufferedStream::RefillReadBuffer() {
  readPos_ = 0;
  // Both counters are cleared before Next().Read, so a Read that raises leaves an empty buffer
  // rather than bytes that would be served again.
  readCount_ = 0;
  readCount_ = Next().Read(readBuffer_.get(), readBufferSize_);
  return readCount_;
}

int32_t TBufferedStream::TopUpReadBuffer() {
  const int32_t waiting = readCount_ - readPos_;
  std::memmove(readBuffer_.get(), readBuffer_.get() + readPos_, static_cast<size_t>(waiting));
  readPos_ = 0;
  readCount_ = waiting;
  // Unread bytes move to the front and the free tail is filled with one Read; a result of 0 or
  // less leaves only what was already waiting.
  if (waiting < readBufferSize_) {
    const int32_t got = Next().Read(readBuffer_.get() + waiting, readBufferSize_ - waiting);
    if (got > 0) readCount_ += got;
  }
  return readCount_;
}

int32_t TBufferedStream::ReadBuffered(uint8_t* out, int32_t count) {
  const int32_t waiting = readCount_ - readPos_;
  std::memcpy(out, readBuffer_.get() + readPos_, waiting);
  const int32_t missing = count - waiting;
  // Example with a 4096-byte buffer holding 100 bytes: Count 5000 leaves 4900 missing, which are
  // read straight into Out; Count 1000 refills the buffer, copies 900 bytes and leaves readPos_ at
  // 900.
  if (missing >= readBufferSize_) {
    // Large reads go straight into the caller's buffer.
    readPos_ = readCount_ = 0;
    const int32_t got = Next().Read(out + waiting, missing);
    if (got < missing && ExactTransfer()) RaiseReadLessThanExpected();
    return waiting + got;
  }
  const int32_t got = RefillReadBuffer();
  // Next stopped short: what came is passed on, the buffer is emptied, and the stream raises only
  // under ExactTransfer.
  if (got < missing) {
    std::memcpy(out + waiting, readBuffer_.get(), got);
    readPos_ = readCount_ = 0;
    if (ExactTransfer()) RaiseReadLessThanExpected();
    return waiting + got;
  }
  std::memcpy(out + waiting, readBuffer_.get(), missing);
  readPos_ = missing;
  return count;
}

int32_t TBufferedStream::Read(void* buffer, int32_t count) {
  // With no read buffer, Next's own ExactTransfer applies, because SetExactTransfer forwards the
  // flag to it.
  if (!readBuffer_) return Next().Read(buffer, count);
  if (count <= 0) return 0;
  auto* out = static_cast<uint8_t*>(buffer);
  if (count <= readCount_ - readPos_) {
    std::memcpy(out, readBuffer_.get() + readPos_, count);
    readPos_ += count;
    return count;
  }
  return ReadBuffered(out, count);
}

void TBufferedStream::WriteToNext(const void* buffer, int32_t count) {
  if (count <= 0) return;
  // A short write by Next raises a stream write error naming Next's class.
  if (Next().Write(buffer, count) < count) RaiseStreamWriteError(Next().ClassName());
}

int32_t TBufferedStream::Write(const void* buffer, int32_t count) {
  if (!writeBuffer_) return Next().Write(buffer, count);
  if (count <= 0) return 0;
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  const int32_t room = writeBufferSize_ - writeCount_;
  if (count <= room) {
    std::memcpy(writeBuffer_.get() + writeCount_, bytes, count);
    writeCount_ += count;
    return count;
  }
  std::memcpy(writeBuffer_.get() + writeCount_, bytes, room);
  writeCount_ = 0;  // dropped whether or not Next takes the full buffer
  WriteToNext(writeBuffer_.get(), writeBufferSize_);
  const int32_t rest = count - room;
  // Example with a 4096-byte buffer holding 4000 bytes: Count 5000 puts 96 bytes in, sends the
  // full buffer, then sends the other 4904 directly; Count 200 would leave 104 bytes in the
  // buffer.
  if (rest >= writeBufferSize_) {
    WriteToNext(bytes + room, rest);
  } else {
    std::memcpy(writeBuffer_.get(), bytes + room, rest);
    writeCount_ = rest;
  }
  return count;
}

void TBufferedStream::Flush() {
  const int32_t waiting = writeCount_;
  // The count is cleared before writing, so a write that raises leaves nothing to send again.
  // Without a write buffer the count stays 0, and WriteToNext returns at once.
  writeCount_ = 0;
  WriteToNext(writeBuffer_.get(), waiting);
}

// Counts bytes waiting in the read buffer on top of Next's own figure.
int32_t TBufferedStream::Available() { return Next().Available() + (readCount_ - readPos_); }

}  // namespace pixtrel
