/*
 * Moves bits from the accumulator into the byte buffer and the buffer out to Next. PutBits in the
 * header stores four bytes at a time. These methods handle the byte-wise remainder, aligned runs
 * and the push to Next.
 */
#include "streams/DeflateBitWriter.h"

#include <algorithm>

#include "base/Exceptions.h"
#include "base/TextFormat.h"

namespace pixtrel {

TDeflateBitWriter::TDeflateBitWriter(TBaseStream& next) : next_(next), buffer_(new uint8_t[kBufferSize]) {}

void TDeflateBitWriter::MoveWholeBytesToBuffer() {
  while (bitCount_ >= 8) {
    if (used_ == kBufferSize) PushToNext();
    buffer_[used_++] = static_cast<uint8_t>(bits_);
    bits_ >>= 8;
    bitCount_ -= 8;
  }
}

void TDeflateBitWriter::AlignToByte() {
  // Rounds the bit count up to a byte boundary; for example, 13 bits become 16, and two bytes then
  // move to the buffer.
  bitCount_ = (bitCount_ + 7) & ~7;
  MoveWholeBytesToBuffer();
}

void TDeflateBitWriter::PutAlignedBytes(const uint8_t* bytes, size_t count) {
  while (count > 0) {
    if (used_ == kBufferSize) PushToNext();
    // Copies in chunks no larger than the room left and pushes a full buffer first, so runs of any
    // length pass through the fixed buffer.
    const size_t n = std::min(count, kBufferSize - used_);
    std::memcpy(buffer_.get() + used_, bytes, n);
    used_ += n;
    bytes += n;
    count -= n;
  }
}

void TDeflateBitWriter::PushWholeBytes() {
  MoveWholeBytesToBuffer();
  PushToNext();
}

void TDeflateBitWriter::PushToNext() {
  if (used_ == 0) return;
  const auto count = static_cast<int32_t>(used_);
  used_ = 0;  // on failure the bytes are dropped: the stream is broken either way
  if (next_.Write(buffer_.get(), count) != count) RaiseStreamWriteError(next_.ClassName());
}

}  // namespace pixtrel
