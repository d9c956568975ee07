#pragma once
// The deflate compressor: a matcher over a 32 KiB history feeding dynamic Huffman blocks
// (method 0), fixed Huffman blocks (1) or stored blocks (2); method 3 writes dynamic blocks
// but stores a block whose sample shows that deflate would hardly shrink it (DeflateGainProbe).
//
// Two efforts: greedy (the default) takes the longest match at each position at once, from the
// 64 newest positions of its byte pair (TDeflateMatchFinder); lazy searches chains of four-byte
// keys (TDeflateHashChains), takes a match only where it costs fewer bits than its bytes as
// literals (TDeflateCostModel), and first looks one byte further: when a longer match starts
// there, it emits a literal.
//
// The output is fully determined by the bytes and the calls (Flush, SetMethod, Finish), not by
// how the bytes are split over Write calls.
#include <cstdint>
#include <memory>
#include <vector>

#include "streams/DeflateBitWriter.h"
#include "streams/DeflateCodes.h"
#include "streams/DeflateCostModel.h"
#include "streams/DeflateHashChains.h"
#include "streams/DeflateMatchFinder.h"
#include "streams/Huffman.h"

namespace pixtrel {

class TDeflateEncoder {
public:
  explicit TDeflateEncoder(TBaseStream& next);

  static constexpr int kEffortGreedy = 0;
  static constexpr int kEffortLazy = 1;

  static constexpr int kMethodDynamic = 0;
  static constexpr int kMethodFixed = 1;
  static constexpr int kMethodStored = 2;
  static constexpr int kMethodDynamicOrStored = 3;

  // Closes the open block first when the method changes and anything is pending.
  void SetMethod(int method);
  int Method() const { return method_; }
  // Applies to the matches chosen from now on; the stream stays one valid deflate stream.
  void SetEffort(int effort);
  int Effort() const { return effort_; }
  void Write(const uint8_t* bytes, size_t count);
  // Compresses everything pending and closes the open block (not final); whole bytes go to Next.
  void Flush();
  // Writes the final block and the last partial byte.
  void Finish();

  int32_t PendingBytes() const { return pending_; }

private:
  struct TSymbolEntry {
    int16_t Value;
    int16_t Kind;  // -1 literal/length symbol, -2 distance symbol, >= 0 raw bits of that count
  };
  static constexpr int16_t kLiteralKind = -1;
  static constexpr int16_t kDistanceKind = -2;
  static constexpr int kSymbolBufferSize = 65537;
  static constexpr int kSymbolBufferLimit = 65526;

  void CopyIn(const uint8_t* bytes, int32_t count);
  void Advance(int count);
  // Method 3 with no block open: stores the pending bytes or starts a dynamic block, once a
  // whole block's worth is pending (or at a flush), so that the choice does not depend on how
  // the input was split into writes.
  void ChooseBlockType();
  // The match to emit at the current position; a length below kMinMatch means a literal.
  TDeflateMatch ChooseMatch();
  TDeflateMatch GreedyMatch();
  TDeflateMatch LazyMatch();
  // The lazy effort's search at window position P, stream position StreamPos, for a match of
  // more than AtLeast bytes.
  TDeflateMatch LazySearch(uint16_t p, int64_t streamPos, int maxLength, int atLeast);
  // Lazy effort: chooses the search depth for the next block from the share of the bytes
  // since the last lazy block that went out as literals (Literals of them).
  void AdaptSearchDepth(int literals);
  // Symbol entries after which a dynamic block is written.
  int SymbolLimit() const;
  bool WorthAMatch(const TDeflateMatch& match, uint16_t at) const;
  // Bytes that must be pending before a match is chosen without a flush: the lazy look one
  // byte ahead needs a full match length there too, so that the choice never depends on how
  // the input was split into writes.
  int32_t MatchLookahead() const { return effort_ == kEffortLazy ? kMaxMatch + 1 : kMaxMatch; }

  void CompressDynamic();
  void AddMatch(const TDeflateMatch& match);
  void WriteDynamicBlock();
  void CompressFixed();
  void SendSymbol(const THuffmanCodeTable& table, int symbol) {
    out_.PutBits(table.Entries[symbol].Code, static_cast<int>(table.Entries[symbol].Length));
  }
  void WriteStoredBlock();

  TDeflateBitWriter out_;
  std::unique_ptr<uint8_t[]> window_;
  // Each effort's index, made on its first search; it catches up with the history then.
  std::unique_ptr<TDeflateMatchFinder> pairs_;
  std::unique_ptr<TDeflateHashChains> chains_;
  // Lazy effort: the match found one byte ahead when the current byte went out as a literal
  // for its sake, and the stream position it starts at (-1: none).
  TDeflateMatch deferred_{0, 0};
  int64_t deferredAt_ = -1;
  int literalRun_ = 0;  // literals chosen in a row by the lazy effort
  std::vector<TSymbolEntry> symbols_;
  std::vector<uint8_t> sample_;  // method 3: the bytes its choice is made on
  int symbolCount_ = 0;
  // Lazy effort: dynamic blocks written, the stream position after the last one, and the
  // search depth it chose.
  int64_t lazyBlocksWritten_ = 0;
  int64_t lastLazyBlockEnd_ = 0;
  int lazyCandidates_;
  uint16_t windowPos_ = 0;  // next byte to compress
  uint16_t mark_ = 0;       // where the next incoming byte goes
  int32_t pending_ = 0;     // bytes between windowPos_ and mark_
  int64_t streamPos_ = 0;   // input bytes consumed so far
  uint8_t method_ = 0;
  uint8_t effort_ = kEffortGreedy;
  bool lastBlock_ = false;
  bool flushing_ = false;
  bool blockOpen_ = false;
  TDeflateCostModel costs_;
  THuffmanCodeTable literalCodes_;
  THuffmanCodeTable distanceCodes_;
};

}  // namespace pixtrel
