/*
 * Implements TDynamicList over one malloc'd block. Apart from the destructor, SetCapacity alone
 * frees or reallocates that block, and after each change it writes the new address into the
 * owner's pointer through publish_. Add, SetCount, Clear, Pack, Assign and loading all resize
 * through SetCapacity, so the owner's pointer follows every move. LoadFromStream reads a four-byte
 * little-endian count, then the elements in pieces of about 1 MiB. The block grows as data
 * arrives, unless a seekable stream has already shown that it holds the bytes.
 */
#include "streams/DynamicLists.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/Exceptions.h"
#include "base/TextFormat.h"
#include "streams/ReadExact.h"

namespace pixtrel {

namespace {
// Elements are read in pieces of about this many bytes. When the stream cannot say how much it
// holds, the block grows with the data that really arrived, so a false count cannot make the
// list allocate far more than that.
constexpr int64_t kLoadPieceBytes = 1 << 20;
}  // namespace

TDynamicList::~TDynamicList() {
  std::free(data_);
  // The owner's pointer is cleared so that it does not point into the freed block.
  publish_(arrayVar_, nullptr);
}

void TDynamicList::CheckElementSize() const {
  if (elementSize_ <= 0) throw ERangeError("Invalid element size");
}

void TDynamicList::SetCapacity(int32_t n) {
  if (n == capacity_) return;
  if (n < 0) throw EListError(FormatText("List capacity out of bounds (%d)", {IntToStr(n)}));
  if (n == 0) {
    std::free(data_);
    data_ = nullptr;
  } else {
    // The size is computed in 64 bits; a block over INT32_MAX bytes is refused even where realloc
    // could provide it.
    const int64_t bytes = int64_t{n} * elementSize_;
    if (bytes > INT32_MAX) throw std::bad_alloc();
    void* grown = std::realloc(data_, static_cast<size_t>(bytes));
    if (!grown) throw std::bad_alloc();
    data_ = static_cast<uint8_t*>(grown);
  }
  capacity_ = n;
  // Published after each successful change because realloc may move the block. On failure the old
  // block, the published address and the capacity stay as they were.
  publish_(arrayVar_, data_);
  // Shrinking below Count cuts Count too; e.g. Count 10 followed by SetCapacity(4) leaves Count 4.
  count_ = std::min(count_, n);
}

void TDynamicList::SetCount(int32_t n) {
  if (n < 0) throw EListError(FormatText("List count out of bounds (%d)", {IntToStr(n)}));
  // Capacity grows to exactly N, not by the growth step.
  if (capacity_ < n) SetCapacity(n);
  count_ = n;
}

void TDynamicList::Add() {
  if (count_ >= capacity_) {
    int64_t grown;
    // With GrowBy 0 the first block holds 16 elements and each later one doubles, e.g. 16 to 32; a
    // positive GrowBy adds that many. The result is capped at INT32_MAX.
    if (capacity_ == 0 && growBy_ == 0)
      grown = 16;
    else if (growBy_ > 0)
      grown = int64_t{capacity_} + growBy_;
    else
      grown = 2 * int64_t{capacity_};
    SetCapacity(static_cast<int32_t>(std::min<int64_t>(grown, INT32_MAX)));
  }
  ++count_;
}

void TDynamicList::Delete(int32_t index) {
  if (index < 0 || index >= count_) throw EListError(FormatText("List index out of bounds (%d)", {IntToStr(index)}));
  const size_t size = static_cast<size_t>(elementSize_);
  // Moves the elements after Index down by one; the capacity is kept.
  std::memmove(data_ + static_cast<size_t>(index) * size, data_ + static_cast<size_t>(index + 1) * size,
               static_cast<size_t>(count_ - index - 1) * size);
  --count_;
}

void TDynamicList::Clear() { SetCapacity(0); }

void TDynamicList::Pack() { SetCapacity(count_); }

void TDynamicList::Assign(const TAssignObject& source) {
  const auto* list = dynamic_cast<const TDynamicList*>(&source);
  if (!list) {
    TStreamClass::Assign(source);
    return;
  }
  // Self-assignment returns early, because Clear below would free the very data being copied.
  if (list == this) return;
  if (list->elementSize_ != elementSize_)
    throw EListError(FormatText("Cannot assign %s with element size %d to element size %d",
                                {list->ClassName(), IntToStr(list->elementSize_), IntToStr(elementSize_)}));
  Clear();
  SetCapacity(list->count_);
  // The copy ends with capacity equal to the source's count.
  count_ = capacity_;
  if (count_ > 0) std::memcpy(data_, list->data_, static_cast<size_t>(count_) * static_cast<size_t>(elementSize_));
}

void TDynamicList::SaveToStream(TBaseStream& stream) {
  // The count is written as four little-endian bytes whatever the host byte order.
  const uint8_t header[4] = {static_cast<uint8_t>(count_), static_cast<uint8_t>(count_ >> 8),
                             static_cast<uint8_t>(count_ >> 16), static_cast<uint8_t>(count_ >> 24)};
  stream.Write(header, 4);
  if (count_ > 0) stream.Write(data_, count_ * elementSize_);
}

void TDynamicList::LoadFromStream(TBaseStream& stream) {
  SetCapacity(0);
  uint8_t header[4];
  // Exact transfer is turned off only while the header is read, so a short header shows up in Got.
  // The setting is restored on every path, including an exception from Read.
  const bool wasExact = stream.ExactTransfer();
  if (wasExact) stream.SetExactTransfer(false);
  int32_t got;
  try {
    got = stream.Read(header, 4);
  } catch (...) {
    if (wasExact) stream.SetExactTransfer(true);
    throw;
  }
  if (wasExact) stream.SetExactTransfer(true);
  // A short header leaves the list empty, since SetCapacity(0) has already run.
  if (got < 4) return;
  const auto count =
      static_cast<int32_t>(header[0] | (header[1] << 8) | (header[2] << 16) | (static_cast<uint32_t>(header[3]) << 24));
  const int64_t bytes = int64_t{count} * elementSize_;
  // E.g. count 0x40000000 with 4-byte elements is 4 GiB and is refused before anything is
  // allocated.
  if (count < 0 || bytes > INT32_MAX) RaiseReadLessThanExpected();
  if (auto* seekable = dynamic_cast<TSeekableStream*>(&stream)) {
    // Only a seekable stream can be checked against what it holds; then the block is sized once,
    // up front.
    if (bytes > seekable->Available()) RaiseReadLessThanExpected();
    SetCapacity(count);  // the stream really holds the bytes
  }
  ReadElements(stream, count);
}

void TDynamicList::ReadElements(TBaseStream& stream, int32_t count) {
  // Elements per piece, at least one; e.g. 12-byte elements give 1048576 / 12 = 87381.
  const int32_t perPiece = static_cast<int32_t>(std::max<int64_t>(1, kLoadPieceBytes / elementSize_));
  while (count_ < count) {
    const int32_t n = std::min(perPiece, count - count_);
    const int32_t start = count_;
    if (capacity_ < start + n)
      SetCapacity(static_cast<int32_t>(std::min<int64_t>(count, std::max<int64_t>(start + n, 2 * int64_t{capacity_}))));
    const int32_t wanted = n * elementSize_;
    // A short read raises inside ReadExact; Count then still covers only the earlier, complete
    // pieces.
    ReadExact(stream, data_ + static_cast<size_t>(start) * static_cast<size_t>(elementSize_), wanted);
    count_ = start + n;
  }
}

}  // namespace pixtrel
