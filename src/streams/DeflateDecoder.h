#pragma once
// The deflate decompressor (RFC 1951): stored, fixed and dynamic Huffman blocks decoded into a
// 64 KiB ring window and handed out from there.
//
// Every fault in the data raises "Error in compressed data": a bad block type or stored length,
// HLIT > 286, HDIST > 30, repeat codes past the end of the lengths or with no previous length,
// over-subscribed or incomplete codes (a single one-bit code excepted), a missing end-of-block
// code, symbols 286/287 and distance symbols 30/31, and distances beyond the data produced.
// Input that ends inside the compressed data raises EInOutError "Read less than expected".
#include <cstdint>
#include <memory>

#include "streams/DeflateBitReader.h"
#include "streams/HuffmanLookup.h"

namespace pixtrel {

class TDeflateDecoder {
public:
  explicit TDeflateDecoder(TBaseStream& next);

  // Delivers up to Count bytes; fewer only once the final block has ended.
  int32_t Read(uint8_t* out, int32_t count);
  // True once the final block has ended and every byte is delivered.
  bool Finished() const { return state_ == TState::Done && pending_ == 0; }
  int32_t PendingBytes() const { return pending_; }
  // Input bytes not used yet, in Next and read ahead from it.
  int64_t InputAvailable() { return input_.InputAvailable(); }
  // Returns read-ahead input to the inner stream (see TDeflateBitReader).
  void GiveBackUnused() { input_.GiveBackUnused(); }

private:
  enum class TState : uint8_t { Header, Stored, Huffman, Done };
  static constexpr int kWindowSize = 65536;
  static constexpr int kWindowMask = kWindowSize - 1;

  void ReadBlockHeader();
  void ReadDynamicCodes();
  void ReadStoredData(int32_t wanted);
  // Decodes symbols until Target bytes are pending or the block ends.
  void DecodeSymbols(int32_t target);
  // The same while 8 read-ahead bytes remain, with the bit state in registers: every step
  // starts with at least 56 bits, more than one literal/length code, its extra bits, a
  // distance code and its extra bits need (48), so no step can run out of input.
  void DecodeSymbolsFast(int32_t target);
  void CopyMatch(int length, int distance);
  // After the final block the data have ended: unused input goes back to Next at once.
  void EndOfBlock();
  void EndOfData();

  TDeflateBitReader input_;
  std::unique_ptr<uint8_t[]> window_;
  uint32_t windowPos_ = 0;  // where the next decoded byte goes
  uint32_t mark_ = 0;       // the next byte to hand out
  int32_t pending_ = 0;     // decoded bytes not yet handed out
  int64_t produced_ = 0;    // bytes decoded so far, for the distance check (capped)
  int32_t storedLeft_ = 0;
  bool lastBlock_ = false;
  TState state_ = TState::Header;
  THuffmanLookup literals_;
  THuffmanLookup distances_;
};

}  // namespace pixtrel
