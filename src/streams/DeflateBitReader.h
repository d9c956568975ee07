#pragma once
// Feeds the decompressor's bits, least significant first, from the inner stream.
//
// Over a seekable inner stream it reads ahead in blocks and, once the compressed data has ended
// (GiveBackUnused), seeks the inner stream back to the first byte it did not use. Over a
// buffered stream with a read buffer of 64 bytes or more it decodes straight from that buffer
// and, at the same points, consumes only the bytes it used. Over any other stream it reads one
// byte at a time and only when a code needs it. Either way the bytes after the compressed data (a zlib
// trailer, the rest of a file) stay in the inner stream.
#include <cstdint>
#include <cstring>
#include <memory>

#include "streams/HuffmanLookup.h"
#include "streams/Streams.h"

namespace pixtrel {

class TBufferedStream;

class TDeflateBitReader {
public:
  // The reader's state in plain values, for a decoding loop that keeps it in registers while it
  // writes bytes elsewhere (stores through byte pointers would otherwise force reloads).
  struct TCursor {
    uint64_t Bits;
    int Count;
    const uint8_t* Pos;
    const uint8_t* End;

    // At least 8 read-ahead bytes remain: Refill gives at least 56 bits.
    bool CanRefill() const { return End - Pos >= 8; }
    void Refill() {
      uint64_t word;
      std::memcpy(&word, Pos, 8);
      Bits |= word << Count;
      Pos += (63 - Count) >> 3;
      Count |= 56;
    }
    uint32_t Take(int count) {
      const uint32_t value = static_cast<uint32_t>(Bits & ((uint64_t{1} << count) - 1));
      Bits >>= count;
      Count -= count;
      return value;
    }
    void Drop(int count) {
      Bits >>= count;
      Count -= count;
    }
  };
  explicit TDeflateBitReader(TBaseStream& next);

  // Tops the accumulator up to at least 56 bits when read-ahead bytes are at hand (cheap).
  void Refill() {
    TCursor cursor = Cursor();
    if (!cursor.CanRefill()) return;
    cursor.Refill();
    SetCursor(cursor);
  }

  // Makes sure Count (<= 56) bits are at hand; raises "Read less than expected" when the input
  // ends first.
  void Need(int count) {
    while (bitCount_ < count) PullByteOrFail();
  }

  uint32_t Take(int count) {
    Need(count);
    const uint32_t value = static_cast<uint32_t>(bits_ & ((uint64_t{1} << count) - 1));
    Drop(count);
    return value;
  }

  // Decodes one symbol. A bit pattern without a code raises "Error in compressed data".
  int DecodeSymbol(const THuffmanLookup& code) {
    for (;;) {
      const uint32_t entry = code.Find(bits_);
      if (!(entry & THuffmanLookup::kNoCode)) {
        const int length = THuffmanLookup::Length(entry);
        if (length <= bitCount_) {
          Drop(length);
          return THuffmanLookup::Symbol(entry);
        }
      } else if (bitCount_ >= code.MaxLength()) {
        FailCompressedData();
      }
      PullByteOrFail();
    }
  }

  // Drops the bits up to the next byte boundary.
  void AlignToByte() { Drop(bitCount_ & 7); }
  // After AlignToByte: reads Count bytes, raising when the input ends first.
  void ReadAlignedBytes(uint8_t* out, size_t count);

  // The input bytes not yet used: what Next still holds plus what was read ahead from it.
  int64_t InputAvailable();
  // Hands the unused whole bytes back to the inner stream (the bits of a partly used byte stay),
  // so that Next's position is just after the last byte the decoder used.
  void GiveBackUnused();

  [[noreturn]] static void FailCompressedData();

  TCursor Cursor() const { return {bits_, bitCount_, bufferPos_, bufferEnd_}; }
  // Over a seekable or buffered stream: moves the last read-ahead bytes to the front of the
  // buffer and reads more behind them. Returns whether at least 8 read-ahead bytes are now at
  // hand.
  bool TopUpReadAhead();
  void SetCursor(const TCursor& cursor) {
    bits_ = cursor.Bits;
    bitCount_ = cursor.Count;
    bufferPos_ = cursor.Pos;
  }

private:
  void Drop(int count) {
    bits_ >>= count;
    bitCount_ -= count;
  }
  void PullByteOrFail();
  // Fetches more input into the read-ahead buffer; false at the end of the inner stream.
  bool FillBuffer();
  bool ReadsAhead() const { return seekable_ || lender_; }
  // Bytes read ahead (in the buffer or whole in the accumulator) and not used yet.
  int64_t UnusedBytes() const { return (bufferEnd_ - bufferPos_) + bitCount_ / 8; }
  // Over a buffered stream: consumes the used bytes there and refills its buffer behind the
  // unused ones, which are read again from the new buffer.
  void TopUpLentBuffer();
  // Over a buffered stream: consumes the used bytes there and lets go of its buffer.
  void ReturnLentBuffer();

  TBaseStream& next_;
  TSeekableStream* seekable_;           // non-null: reading ahead into buffer_ is allowed
  TBufferedStream* lender_;             // non-null: reading straight from Next's read buffer
  const uint8_t* lentStart_ = nullptr;  // Next's first waiting byte, not consumed yet
  std::unique_ptr<uint8_t[]> buffer_;
  const uint8_t* bufferPos_ = nullptr;
  const uint8_t* bufferEnd_ = nullptr;
  uint64_t bits_ = 0;  // bits above bitCount_: 0, or a look at the next buffered byte
  int bitCount_ = 0;
};

}  // namespace pixtrel
