#pragma once
// A seekable stream over one fixed memory block. It never grows and never touches a byte
// outside the block it was given.
#include <memory>

#include "streams/Streams.h"

namespace pixtrel {

class TMemBlockStream : public TSeekableStream {
public:
  // A readable and writable stream over Size bytes at Memory, which stays the caller's.
  TMemBlockStream(void* memory, int32_t size);
  // A read-only stream over Size bytes at Memory, which stays the caller's.
  TMemBlockStream(const void* memory, int32_t size);
  // A readable and writable stream that owns its block and frees it with the stream.
  TMemBlockStream(std::unique_ptr<uint8_t[]> memory, int32_t size);

  // Fewer than Count bytes of room raise "Error writing to stream - TMemBlockStream" and write
  // nothing; so does any write to a read-only block.
  int32_t Write(const void* buffer, int32_t count) override;
  // With ExactTransfer, fewer bytes than asked raise "Error reading from stream - TMemBlockStream".
  int32_t Read(void* buffer, int32_t count) override;
  int32_t Position() const override { return position_; }
  int32_t Size() const override { return size_; }
  // A position outside 0..Size raises "Error moving stream pointer".
  void Seek(int32_t position) override;
  // The stream ends at the position; the block itself keeps its length.
  void Truncate() override { size_ = position_; }
  const uint8_t* Memory() const noexcept { return memory_; }
  const char* ClassName() const noexcept override { return "TMemBlockStream"; }

private:
  uint8_t* memory_;
  std::unique_ptr<uint8_t[]> ownedMemory_;
  int32_t size_;
  int32_t position_ = 0;
};

}  // namespace pixtrel
