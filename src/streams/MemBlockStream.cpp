/*
 * A stream over a fixed memory block, which is borrowed writable, borrowed read-only or owned.
 * position_ stays within [0, size_], and the block never grows.
 */
#include "streams/MemBlockStream.h"

#include <algorithm>
#include <cstring>

#include "base/Exceptions.h"
#include "base/TextFormat.h"

namespace pixtrel {

namespace {

int32_t CheckedBlockSize(const void* memory, int32_t size) {
  // A null pointer is accepted only with size 0.
  if (size < 0 || (size > 0 && !memory)) throw EStreamCreate("Invalid buffer size");
  return size;
}

}  // namespace

TMemBlockStream::TMemBlockStream(void* memory, int32_t size)
    : memory_(static_cast<uint8_t*>(memory)), size_(CheckedBlockSize(memory, size)) {
  SetCanRead(true);
  SetCanWrite(true);
}

TMemBlockStream::TMemBlockStream(const void* memory, int32_t size)
    : memory_(static_cast<uint8_t*>(const_cast<void*>(memory))), size_(CheckedBlockSize(memory, size)) {
  SetCanRead(true);  // the block is never written: CanWrite stays false
}

TMemBlockStream::TMemBlockStream(std::unique_ptr<uint8_t[]> memory, int32_t size)
    : memory_(memory.get()), ownedMemory_(std::move(memory)), size_(CheckedBlockSize(memory_, size)) {
  SetCanRead(true);
  SetCanWrite(true);
}

int32_t TMemBlockStream::Write(const void* buffer, int32_t count) {
  // A write that does not fit in the rest of the block fails as a whole and copies nothing.
  if (!CanWrite() || count < 0 || count > size_ - position_) RaiseStreamWriteError(ClassName());
  if (count > 0) std::memcpy(memory_ + position_, buffer, count);
  position_ += count;
  return count;
}

int32_t TMemBlockStream::Read(void* buffer, int32_t count) {
  // Negative counts read nothing, and larger ones are cut to what remains before the end.
  const int32_t got = std::clamp(count, 0, size_ - position_);
  if (got > 0) std::memcpy(buffer, memory_ + position_, got);
  position_ += got;
  if (got < count && ExactTransfer()) RaiseStreamReadError(ClassName());
  return got;
}

void TMemBlockStream::Seek(int32_t position) {
  // Seeking to size_ itself is allowed and places the position at the end of the block.
  if (position < 0 || position > size_) RaiseStreamPointerError();
  position_ = position;
}

}  // namespace pixtrel
