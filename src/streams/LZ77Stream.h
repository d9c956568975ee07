#pragma once
// TLZ77Stream: the small dictionary compressor of the map files. Tokens of 8-bit and 4-bit
// values packed low nibble first, over a 256-byte ring window that starts as zeros:
//   token t with low nibble 0:  a run of (t >> 4) + 1 literal bytes follows;
//   token t with low nibble L:  a 4-bit o follows; L + 1 bytes are copied from ring position
//                               ((t >> 4) << 4) | o of the window as it was before the token.
// There is no end marker: the reader is told how many bytes to read.
#include <cstdint>
#include <memory>

#include "streams/Streams.h"

namespace pixtrel {

class TLZ77Stream : public TFilterStream {
public:
  // A writer when Next can write, else a reader when Next can read.
  explicit TLZ77Stream(TBaseStream& next);

  // Clears the window to zeros.
  virtual void Reset();
  // Writer only ("Stream not open for write" otherwise).
  int32_t Write(const void* buffer, int32_t count) override;
  // Reader only ("Cannot read from stream" otherwise). Ends early when Next has no byte for the
  // next token (then "Read less than expected" with ExactTransfer); input that ends inside a
  // token raises "Read less than expected".
  int32_t Read(void* buffer, int32_t count) override;
  // Codes everything waiting and pads the last nibble. It ends the stream: a stream flushed in
  // the middle cannot be read back past that point. Finish() calls it.
  void Flush() override;
  // Next's Available plus the decoded bytes not yet delivered.
  int32_t Available() override;
  const char* ClassName() const noexcept override { return "TLZ77Stream"; }

private:
  static constexpr int kSplitBits = 4;
  static constexpr int kLookaheadSize = 1 << kSplitBits;             // 16
  static constexpr int kMaxLiterals = 1 << (8 - kSplitBits);         // 16
  static constexpr int kWindowSize = kLookaheadSize * kMaxLiterals;  // 256
  static constexpr uint8_t kMask = (1 << kSplitBits) - 1;

  void TokenStep();
  void WriteLiteralRun();
  void StoreInWindow(uint8_t byte);
  void Write4(uint8_t value);
  void Write8(uint8_t value);
  void WriteByteToNext(uint8_t byte);
  // Reading: false when Next delivers nothing.
  bool Read4(uint8_t& value);
  bool Read8(uint8_t& value);
  bool ReadByteFromNext(uint8_t& byte);
  // Decodes one token into Pending; false at the end of the stream.
  bool ReadToken();

  uint8_t lookahead_[kLookaheadSize] = {};
  uint8_t pending_[2 * kMaxLiterals] = {};
  int32_t count_ = 0;         // writer: bytes in lookahead_; reader: bytes in pending_
  int32_t literalCount_ = 0;  // writer: literals waiting in pending_
  int32_t windowPos_ = 0;     // ring position of the last byte stored
  uint8_t bitBuffer_ = 0;
  int32_t bitCount_ = 0;  // 0 or 4: a nibble is held in bitBuffer_
  std::unique_ptr<uint8_t[]> window_;
};

}  // namespace pixtrel
