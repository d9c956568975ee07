#pragma once
// A seekable stream in memory that grows by linking blocks: data once written is never moved.
#include <memory>
#include <vector>

#include "streams/Streams.h"

namespace pixtrel {

class TMemStream : public TSeekableStream {
public:
  TMemStream();

  // Raises EInOutError when the stream would grow past 2 GiB - 1 (nothing is written then).
  int32_t Write(const void* buffer, int32_t count) override;
  // With ExactTransfer, fewer bytes than asked raise "Error reading from stream - TMemStream".
  int32_t Read(void* buffer, int32_t count) override;
  int32_t Position() const override { return static_cast<int32_t>(position_); }
  int32_t Size() const override { return static_cast<int32_t>(size_); }
  // A position outside 0..Size raises "Error moving stream pointer".
  void Seek(int32_t position) override;
  // Ends the stream at the position and frees the blocks after the current one.
  void Truncate() override;
  // Frees all blocks; size and position become 0.
  void Clear();
  const char* ClassName() const noexcept override { return "TMemStream"; }

  // Number of blocks in the chain (for tests of the growth rule).
  size_t BlockCount() const noexcept { return blocks_.size(); }

private:
  struct Block {
    std::unique_ptr<uint8_t[]> data;
    int64_t start;  // stream offset of data[0]
    int32_t capacity;
  };
  void AppendBlock(int32_t capacity);
  // Moves past a used-up current block; false when there is no further block.
  bool StepToNextBlock();

  std::vector<Block> blocks_;
  size_t current_ = 0;       // block holding the position; == blocks_.size() when there is none
  int32_t blockOffset_ = 0;  // position inside the current block
  int64_t size_ = 0;
  int64_t position_ = 0;
};

}  // namespace pixtrel
