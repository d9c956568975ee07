#pragma once
// Collects the compressor's output bits, least significant first, in a 64-bit accumulator and
// whole bytes in a 64 KiB buffer, and hands the bytes to the inner stream in large writes.
#include <cstdint>
#include <cstring>
#include <memory>

#include "streams/Streams.h"

namespace pixtrel {

class TDeflateBitWriter {
public:
  explicit TDeflateBitWriter(TBaseStream& next);

  // Appends the low Count bits of Value (Count <= 32).
  void PutBits(uint32_t value, int count) {
    bits_ |= uint64_t{value} << bitCount_;
    bitCount_ += count;
    if (bitCount_ >= 32) {
      const uint32_t word = static_cast<uint32_t>(bits_);  // little-endian host
      std::memcpy(buffer_.get() + used_, &word, 4);
      used_ += 4;
      bits_ >>= 32;
      bitCount_ -= 32;
      if (used_ > kBufferSize - 8) PushToNext();
    }
  }

  // Pads the partial byte with 0 bits.
  void AlignToByte();
  // Appends bytes after AlignToByte.
  void PutAlignedBytes(const uint8_t* bytes, size_t count);
  // Hands every complete byte to the inner stream; at most 7 bits stay behind.
  void PushWholeBytes();

private:
  static constexpr size_t kBufferSize = 65536;

  void MoveWholeBytesToBuffer();
  void PushToNext();

  TBaseStream& next_;
  std::unique_ptr<uint8_t[]> buffer_;
  size_t used_ = 0;
  uint64_t bits_ = 0;
  int bitCount_ = 0;
};

}  // namespace pixtrel
