/*
 * Reads and writes bits over another stream, least significant bit first. Writing packs fields
 * into bitBuffer_ and sends each completed byte at once. ReadBits, ReadBit and ReadSymbol share
 * one read position inside the loaded byte. Flush returns both directions to a byte boundary.
 */
#include "streams/BitStream.h"

#include "base/Exceptions.h"
#include "streams/CompressedDataError.h"
#include "streams/ReadExact.h"

namespace pixtrel {

TBitStream::TBitStream(TBaseStream& next) : TFilterStream(next) {
  SetCanRead(next.CanRead());
  SetCanWrite(next.CanWrite());
}

void TBitStream::WriteBits(uint32_t value, int count) {
  while (count > 0) {
    const int c = count < 8 ? count : 8;
    const uint32_t piece = value & ((1u << c) - 1);
    bitBuffer_ = static_cast<uint8_t>(bitBuffer_ | (piece << writeBitCount_));
    if (writeBitCount_ + c >= 8) {
      Next().Write(&bitBuffer_, 1);
      // Example: with writeBitCount_ 6, writing 0b10111 puts its low two bits into bits 6 and 7,
      // sends that byte, keeps 23 >> 2 = 5, and the count goes 6 - 8 + 5 = 3.
      bitBuffer_ = static_cast<uint8_t>(piece >> (8 - writeBitCount_));
      writeBitCount_ -= 8;
    }
    writeBitCount_ += c;
    count -= c;
    value >>= 8;
  }
}

uint8_t TBitStream::ReadByteFromNext() {
  uint8_t byte = 0;
  ReadExact(Next(), &byte, 1);
  return byte;
}

int TBitStream::ReadBits(void* buffer, int count) {
  uint8_t* out = static_cast<uint8_t*>(buffer);
  int delivered = 0;
  while (count > 0) {
    const int n = count < 8 ? count : 8;
    if (readBitPosition_ == 0) bitBuffer_ = ReadByteFromNext();
    uint32_t bits = static_cast<uint32_t>(bitBuffer_) >> readBitPosition_;
    // The field spans two bytes. Example: at position 6 with n = 5, the old byte gives 2 bits and
    // the new byte, shifted left by 2, gives 3, leaving the position at 6 - 8 + 5 = 3. At position
    // 8 the whole field comes from the new byte.
    if (readBitPosition_ + n > 8) {
      const int used = readBitPosition_;
      bitBuffer_ = ReadByteFromNext();
      bits |= static_cast<uint32_t>(bitBuffer_) << (8 - used);
      readBitPosition_ -= 8;
    }
    *out++ = static_cast<uint8_t>(bits & ((1u << n) - 1));
    readBitPosition_ += n;
    delivered += n;
    count -= n;
  }
  return delivered;
}

int TBitStream::ReadBit() {
  if (readBitPosition_ == 0 || readBitPosition_ == 8) {
    bitBuffer_ = ReadByteFromNext();
    readBitPosition_ = 0;
  }
  return (bitBuffer_ >> readBitPosition_++) & 1;
}

void TBitStream::Flush() {
  if (writeBitCount_ > 0) Next().Write(&bitBuffer_, 1);
  writeBitCount_ = 0;
  readBitPosition_ = 0;
  bitBuffer_ = 0;
}

int32_t TBitStream::Available() { return Next().Available() + readBitPosition_; }

int THuffmanBitStream::ReadSymbol(const THuffmanDecoderTree& tree) {
  constexpr int kNodeCount = 2 * kHuffmanMaxSymbols;
  int node = tree.Root;
  // Indices above MaxSymbol are inner nodes and the rest are symbols, so the walk stops on the
  // first symbol reached.
  while (node > tree.MaxSymbol) {
    // Tested before Nodes is indexed, so a child outside the node array raises the data error.
    if (node >= kNodeCount) throw Exception(kCompressedDataError);
    const uint16_t child = ReadBit() ? tree.Nodes[node].One : tree.Nodes[node].Zero;
    if (child == kNoNode) throw Exception(kCompressedDataError);
    node = child;
  }
  return node;
}

}  // namespace pixtrel
