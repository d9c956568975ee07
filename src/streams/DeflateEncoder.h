#pragma once
// The deflate compressor: a matcher over a 32 KiB history (TDeflateMatchFinder) feeding
// dynamic Huffman blocks (method 0), fixed Huffman blocks (1) or stored blocks (2).
//
// Two efforts: greedy (the default) takes the longest match at each position at once; lazy
// takes a match only where it costs fewer bits than its bytes as literals (TDeflateCostModel),
// and first looks one byte further: when a longer match starts there, it emits a literal.
//
// The output is fully determined by the bytes and the calls (Flush, SetMethod, Finish), not by
// how the bytes are split over Write calls.
#include <cstdint>
#include <memory>
#include <vector>

#include "streams/DeflateBitWriter.h"
#include "streams/DeflateCodes.h"
#include "streams/DeflateCostModel.h"
#include "streams/DeflateMatchFinder.h"
#include "streams/Huffman.h"

namespace pixtrel {

class TDeflateEncoder {
public:
  explicit TDeflateEncoder(TBaseStream& next);

  static constexpr int kEffortGreedy = 0;
  static constexpr int kEffortLazy = 1;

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
  TDeflateMatch FindMatch() const;
  // The match to emit at the current position; a length below kMinMatch means a literal.
  TDeflateMatch ChooseMatch() const;
  // Candidates examined per match search.
  int Candidates() const;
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
  TDeflateMatchFinder matches_;
  std::vector<TSymbolEntry> symbols_;
  int symbolCount_ = 0;
  // Lazy effort: dynamic blocks written, the stream position after the last one, and the
  // search depth it chose.
  int64_t lazyBlocksWritten_ = 0;
  int64_t lastLazyBlockEnd_ = 0;
  int lazyCandidates_ = TDeflateMatchFinder::kSlots;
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
