#pragma once
// Bit-level filter streams: TBitStream reads and writes single bits and bit fields over Next,
// least significant bit first; THuffmanBitStream adds decoding of Huffman symbols by walking a
// decoder tree one bit at a time.
#include <cstdint>

#include "streams/Huffman.h"
#include "streams/Streams.h"

namespace pixtrel {

class TBitStream : public TFilterStream {
public:
  // CanRead and CanWrite follow Next. Use one direction at a time.
  explicit TBitStream(TBaseStream& next);

  // Appends the low Count bits of Value; every completed byte goes to Next at once.
  void WriteBits(uint32_t value, int count);
  // Reads Count bits into successive bytes of Buffer (8 per byte, the last byte's unused high
  // bits 0) and returns Count. Input that ends inside the field raises "Read less than expected".
  int ReadBits(void* buffer, int count);
  // Returns the next bit; the end of the input raises "Read less than expected".
  int ReadBit();

  // Writing: sends a partial byte padded with 0 bits. Reading: drops the rest of the current
  // byte, so the next read starts on a byte boundary.
  void Flush() override;
  // Next's Available plus the read bit position.
  int32_t Available() override;
  const char* ClassName() const noexcept override { return "TBitStream"; }

protected:
  // Reads one byte from Next; a 0-byte read raises whatever ExactTransfer says.
  uint8_t ReadByteFromNext();

  int32_t writeBitCount_ = 0;
  int32_t readBitPosition_ = 0;  // 0: no byte loaded; 8: the loaded byte is used up
  uint8_t bitBuffer_ = 0;
};

class THuffmanBitStream : public TBitStream {
public:
  using TBitStream::TBitStream;

  // Walks Tree from its root, one bit per step. A bit that leads nowhere (corrupt data or an
  // incomplete code) raises "Error in compressed data".
  int ReadSymbol(const THuffmanDecoderTree& tree);
  const char* ClassName() const noexcept override { return "THuffmanBitStream"; }
};

}  // namespace pixtrel
