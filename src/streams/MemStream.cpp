#include "streams/MemStream.h"

#include <algorithm>
#include <cstring>

#include "base/Exceptions.h"
#include "base/TextFormat.h"

namespace pixtrel {

namespace {

constexpr int32_t kMinBlockSize = 4096;

}  // namespace

TMemStream::TMemStream() {
  SetCanRead(true);
  SetCanWrite(true);
}

void TMemStream::AppendBlock(int32_t capacity) {
  const int64_t start = blocks_.empty() ? 0 : blocks_.back().start + blocks_.back().capacity;
  blocks_.push_back(Block{std::make_unique<uint8_t[]>(capacity), start, capacity});
}

bool TMemStream::StepToNextBlock() {
  if (current_ >= blocks_.size()) return false;
  ++current_;
  blockOffset_ = 0;
  return current_ < blocks_.size();
}

int32_t TMemStream::Write(const void* buffer, int32_t count) {
  if (count < 0 || position_ + count > kMaxStreamSize) RaiseStreamWriteError(ClassName());
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  int32_t remaining = count;
  while (remaining > 0) {
    if (current_ < blocks_.size() && blockOffset_ == blocks_[current_].capacity) {
      StepToNextBlock();
      continue;
    }
    // Past the last block: blocks left over from an earlier, longer content are reused above.
    if (current_ == blocks_.size()) AppendBlock(std::max(kMinBlockSize, remaining));
    Block& block = blocks_[current_];
    const int32_t take = std::min(remaining, block.capacity - blockOffset_);
    std::memcpy(block.data.get() + blockOffset_, bytes, take);
    blockOffset_ += take;
    bytes += take;
    remaining -= take;
  }
  position_ += count;
  size_ = std::max(size_, position_);
  return count;
}

int32_t TMemStream::Read(void* buffer, int32_t count) {
  if (count < 0) count = 0;
  auto* bytes = static_cast<uint8_t*>(buffer);
  const auto wanted = static_cast<int32_t>(std::min<int64_t>(count, size_ - position_));
  int32_t remaining = wanted;
  while (remaining > 0) {
    if (blockOffset_ == blocks_[current_].capacity) {
      StepToNextBlock();  // the chain holds Size bytes, so a further block exists
      continue;
    }
    const Block& block = blocks_[current_];
    const int32_t take = std::min(remaining, block.capacity - blockOffset_);
    std::memcpy(bytes, block.data.get() + blockOffset_, take);
    blockOffset_ += take;
    bytes += take;
    remaining -= take;
  }
  position_ += wanted;
  if (wanted < count && ExactTransfer()) RaiseStreamReadError(ClassName());
  return wanted;
}

void TMemStream::Seek(int32_t position) {
  if (position == position_) return;
  if (position < 0 || position > size_) RaiseStreamPointerError();
  // The first block that starts after the position, minus one, holds it; a position at the very
  // end of the last block stays in that block with a full offset.
  auto after = std::upper_bound(blocks_.begin(), blocks_.end(), int64_t{position},
                                [](int64_t pos, const Block& block) { return pos < block.start; });
  if (after == blocks_.begin()) {  // no blocks: the stream is empty and the position 0
    current_ = 0;
    blockOffset_ = 0;
  } else {
    current_ = static_cast<size_t>(after - blocks_.begin()) - 1;
    blockOffset_ = static_cast<int32_t>(position - blocks_[current_].start);
  }
  position_ = position;
}

void TMemStream::Truncate() {
  if (current_ < blocks_.size()) blocks_.resize(current_ + 1);
  size_ = position_;
}

void TMemStream::Clear() {
  blocks_.clear();
  current_ = 0;
  blockOffset_ = 0;
  size_ = 0;
  position_ = 0;
}

}  // namespace pixtrel
