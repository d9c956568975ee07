/*
 * Compresses input into deflate blocks through a ring window_ that mirrors its first bytes past
 * the end. mark_ is where new input goes, windowPos_ is the first pending byte, streamPos_ is that
 * byte's place in the whole stream, and pending_ counts the bytes between. Write copies input in
 * up to a lookahead limit and hands it to the current method: stored blocks, fixed blocks sent
 * symbol by symbol, or dynamic blocks buffered in symbols_ until WriteDynamicBlock builds their
 * codes; kMethodDynamicOrStored first samples each block to choose. Flush sets flushing_ and
 * drives Write until nothing is pending, open or owed as final.
 */
#include "streams/DeflateEncoder.h"

#include <algorithm>
#include <cstring>

#include "base/Exceptions.h"
#include "streams/DeflateCodes.h"
#include "streams/DeflateGainProbe.h"

namespace pixtrel {

namespace {

constexpr int32_t kHuffmanLookahead = 32767;  // leaves at least 32,769 bytes of history
constexpr int32_t kStoredLookahead = 65535;   // the largest stored block

// The lazy effort prices literals by this many recent bytes.
constexpr int64_t kPricedHistory = 32768;
// The lazy effort's first block, priced by the fixed code, is kept short: what follows is
// priced by the data themselves.
constexpr int kFirstLazyBlockSymbols = 4096;
// Candidates per search of the lazy effort, and after a block of almost only literals.
constexpr int kLazyCandidates = 512;
constexpr int kShallowCandidates = 8;
constexpr int kLiteralRunBeforeSkipping = 16;
// Method 3 decides on a sample of this many bytes from the start of each block.
constexpr int32_t kGainSampleBytes = 8192;
// Below this many pending bytes method 3 does not consider a stored block.
constexpr int32_t kMinStoredChoice = 64;

// One code-length code symbol with its extra bits (RFC 1951 3.2.7).
struct TCodeLengthItem {
  uint8_t Symbol;
  uint8_t Extra;
  uint8_t ExtraBits;
};

// Run-length codes the sequence of code lengths; returns the number of items.
int RunLengthCode(const uint8_t* lengths, int count, TCodeLengthItem* items) {
  int n = 0;
  // Each pass takes one run of equal lengths and codes it as plain lengths and repeat items.
  for (int i = 0; i < count;) {
    const uint8_t value = lengths[i];
    int run = 1;
    while (i + run < count && lengths[i + run] == value) ++run;
    i += run;
    if (value != 0) {
      items[n++] = {value, 0, 0};
      // A non-zero run sends its first length plainly, because code 16 repeats the previous
      // length: eight 8s become 8, 16 with extra 3 (six more), then 8.
      --run;
    }
    while (run >= 3) {
      if (value != 0) {
        const int k = std::min(run, 6);
        items[n++] = {16, static_cast<uint8_t>(k - 3), 2};
        run -= k;
      } else if (run <= 10) {
        items[n++] = {17, static_cast<uint8_t>(run - 3), 3};
        run = 0;
      } else {
        const int k = std::min(run, 138);
        items[n++] = {18, static_cast<uint8_t>(k - 11), 7};
        run -= k;
      }
    }
    while (run-- > 0) items[n++] = {value, 0, 0};
  }
  return n;
}

}  // namespace

TDeflateEncoder::TDeflateEncoder(TBaseStream& next)
    : out_(next),
      window_(new uint8_t[kDeflateWindowSize + kDeflateWindowMirror]()),
      symbols_(kSymbolBufferSize),
      lazyCandidates_(kLazyCandidates) {
  InitCodeTable(literalCodes_, kLiteralSymbols);
  InitCodeTable(distanceCodes_, kDistanceSymbols);
}

// Methods range from kMethodDynamic to kMethodDynamicOrStored; an open block is finished under the
// old method before switching.
void TDeflateEncoder::SetMethod(int method) {
  if (method < kMethodDynamic || method > kMethodDynamicOrStored) throw ERangeError("Invalid compression method");
  if (method == method_) return;
  // Stored lookahead beyond the Huffman limit would let new bytes overwrite the history that the
  // match index still needs, so it is written out as well.
  if (blockOpen_ || (method_ == kMethodStored && pending_ > kHuffmanLookahead)) Flush();
  method_ = static_cast<uint8_t>(method);
}

void TDeflateEncoder::SetEffort(int effort) {
  if (effort != kEffortGreedy && effort != kEffortLazy) throw ERangeError("Invalid compression effort");
  effort_ = static_cast<uint8_t>(effort);
  // Drops any deferred match, so the lazy search starts afresh.
  deferredAt_ = -1;
}

void TDeflateEncoder::Write(const uint8_t* bytes, size_t count) {
  // The loop also runs with no input while flushing_ is set, which is how Flush drives output.
  while (count > 0 || flushing_) {
    const int32_t limit = method_ == kMethodStored ? kStoredLookahead : kHuffmanLookahead;
    // n is bounded by the input, the method's lookahead limit and the room to the ring end, so
    // CopyIn never wraps; the rest goes in on the next pass.
    const auto n = static_cast<int32_t>(std::min<size_t>(
        {count, static_cast<size_t>(limit - pending_), static_cast<size_t>(kDeflateWindowSize - mark_)}));
    CopyIn(bytes, n);
    bytes += n;
    count -= static_cast<size_t>(n);
    if (method_ == kMethodStored) {
      // Stored output waits for a full 65535-byte lookahead, the largest stored block, unless
      // flushing.
      if (pending_ == kStoredLookahead || flushing_) WriteStoredBlock();
    } else if (method_ == kMethodDynamicOrStored && !blockOpen_) {
      // The choice is made only when no block is open; an open dynamic block goes on through the
      // branch below.
      if (pending_ == kHuffmanLookahead || flushing_) ChooseBlockType();
    } else if (pending_ >= kMaxMatch || flushing_) {
      if (method_ == kMethodFixed)
        CompressFixed();
      else
        CompressDynamic();
    }
  }
}

void TDeflateEncoder::Flush() {
  // lastBlock_ keeps the loop going until the final block is written, even with nothing pending.
  while (pending_ > 0 || blockOpen_ || lastBlock_) {
    flushing_ = true;
    Write(nullptr, 0);
  }
  out_.PushWholeBytes();
}

void TDeflateEncoder::Finish() {
  lastBlock_ = true;
  Flush();
  // Pads the last partial byte so PushWholeBytes can emit it.
  out_.AlignToByte();
  out_.PushWholeBytes();
}

void TDeflateEncoder::CopyIn(const uint8_t* bytes, int32_t count) {
  if (count <= 0) return;
  uint8_t* window = window_.get();
  std::memcpy(window + mark_, bytes, static_cast<size_t>(count));
  // Bytes landing in the first kDeflateWindowMirror positions are also copied past the ring end,
  // so reads running past the end see the wrapped bytes in a row.
  if (mark_ < kDeflateWindowMirror) {
    const int mirrored = std::min(count, kDeflateWindowMirror - mark_);
    std::memcpy(window + kDeflateWindowSize + mark_, bytes, static_cast<size_t>(mirrored));
  }
  // The uint16_t cast wraps mark_ to the ring start.
  mark_ = static_cast<uint16_t>(mark_ + count);
  pending_ += count;
}

void TDeflateEncoder::Advance(int count) {
  // The match indexes take the bytes in when they next search.
  pending_ -= count;
  windowPos_ = static_cast<uint16_t>(windowPos_ + count);
  streamPos_ += count;
}

void TDeflateEncoder::ChooseBlockType() {
  // The sample is copied out of the ring in up to two pieces, so DeflateLikelyPays sees it in one
  // run.
  const int32_t sampleBytes = std::min(pending_, kGainSampleBytes);
  sample_.resize(static_cast<size_t>(sampleBytes));
  const int32_t first = std::min(sampleBytes, kDeflateWindowSize - windowPos_);
  std::memcpy(sample_.data(), window_.get() + windowPos_, static_cast<size_t>(first));
  std::memcpy(sample_.data() + first, window_.get(), static_cast<size_t>(sampleBytes - first));
  // An empty final block, or a few bytes at a flush, cost less as a dynamic block.
  if (pending_ >= kMinStoredChoice && !DeflateLikelyPays(sample_.data(), sample_.size()))
    WriteStoredBlock();
  else
    CompressDynamic();
}

TDeflateMatch TDeflateEncoder::GreedyMatch() {
  // The finder is made on first use and indexes every position up to windowPos_ before searching;
  // matches are capped at the pending bytes and kMaxMatch.
  if (!pairs_) pairs_ = std::make_unique<TDeflateMatchFinder>();
  const uint8_t* window = window_.get();
  pairs_->IndexUpTo(window, windowPos_, streamPos_);
  if (pending_ >= 3) pairs_->Prefetch(window, static_cast<uint16_t>(windowPos_ + 1));
  return pairs_->Search(window, windowPos_, streamPos_, std::min(pending_, kMaxMatch));
}

int TDeflateEncoder::SymbolLimit() const {
  return effort_ == kEffortLazy && lazyBlocksWritten_ == 0 ? kFirstLazyBlockSymbols : kSymbolBufferLimit;
}

void TDeflateEncoder::AdaptSearchDepth(int literals) {
  // Where nearly every byte went out as a literal (grainy image rows), deep searches find
  // nothing that pays; a shallow one keeps the lazy effort near the greedy one's speed.
  const int64_t bytes = streamPos_ - lastLazyBlockEnd_;
  // Example: a block of 10000 bytes with 9000 literal bytes gives 90000 >= 90000, so the next
  // searches look at 8 candidates.
  lazyCandidates_ = literals * 10 >= bytes * 9 ? kShallowCandidates : kLazyCandidates;
  lastLazyBlockEnd_ = streamPos_;
}

bool TDeflateEncoder::WorthAMatch(const TDeflateMatch& match, uint16_t at) const {
  // A match must reach kMinMatch and cost fewer bits under costs_ than its bytes sent as literals.
  return match.Length >= kMinMatch && costs_.MatchPays(window_.get() + at, match);
}

TDeflateMatch TDeflateEncoder::ChooseMatch() { return effort_ == kEffortGreedy ? GreedyMatch() : LazyMatch(); }

TDeflateMatch TDeflateEncoder::LazySearch(uint16_t p, int64_t streamPos, int maxLength, int atLeast) {
  // The key bytes of the positions to index and of this one must all be pending.
  if (maxLength < kMinMatch) return {0, 0};
  if (!chains_) chains_ = std::make_unique<TDeflateHashChains>();
  chains_->IndexUpTo(window_.get(), p, streamPos);
  chains_->Prefetch(window_.get(), static_cast<uint16_t>(p + 1));
  return chains_->Search(window_.get(), p, streamPos, maxLength, lazyCandidates_, atLeast);
}

TDeflateMatch TDeflateEncoder::LazyMatch() {
  constexpr TDeflateMatch kLiteral{0, 0};
  const int maxLength = std::min(pending_, kMaxMatch);
  // In a block of almost only literals, a long run of them is searched at every other byte.
  if (deferredAt_ != streamPos_ && lazyCandidates_ == kShallowCandidates && literalRun_ >= kLiteralRunBeforeSkipping &&
      (streamPos_ & 1) != 0) {
    ++literalRun_;
    return kLiteral;
  }
  // A match deferred by the previous call for this position is taken without a new search.
  const TDeflateMatch match = deferredAt_ == streamPos_ ? deferred_ : LazySearch(windowPos_, streamPos_, maxLength, 0);
  deferredAt_ = -1;
  if (!WorthAMatch(match, windowPos_)) {
    ++literalRun_;
    return kLiteral;
  }
  literalRun_ = 0;
  if (match.Length >= maxLength) return match;  // nothing longer can start next
  const auto nextPos = static_cast<uint16_t>(windowPos_ + 1);
  // The search one byte on asks for more than the current length and has one fewer pending byte to
  // use.
  const TDeflateMatch next = LazySearch(nextPos, streamPos_ + 1, std::min(pending_ - 1, kMaxMatch), match.Length);
  // Example: a length 5 here and a paying length 9 at the next byte send this byte as a literal
  // and keep the 9.
  if (next.Length <= match.Length || !WorthAMatch(next, nextPos)) return match;
  // The byte goes out as a literal; the next position takes the longer match without a search.
  deferred_ = next;
  deferredAt_ = streamPos_ + 1;
  return kLiteral;
}

void TDeflateEncoder::CompressDynamic() {
  if (!blockOpen_) {
    symbolCount_ = 0;
    blockOpen_ = true;
  }
  // Symbols are taken while MatchLookahead bytes are pending, or while flushing until fewer than
  // kMinMatch remain.
  while (blockOpen_ && (pending_ >= MatchLookahead() || (flushing_ && pending_ >= kMinMatch))) {
    const TDeflateMatch match = ChooseMatch();
    if (match.Length >= kMinMatch) {
      AddMatch(match);
      Advance(match.Length);
    } else {
      symbols_[symbolCount_++] = {window_[windowPos_], kLiteralKind};
      Advance(1);
    }
    // Once the buffer holds more than SymbolLimit entries the block is written; that clears
    // blockOpen_, so the loop stops and the next call opens a new block.
    if (symbolCount_ > SymbolLimit()) WriteDynamicBlock();
  }
  // At a flush the last bytes, too few for a match, go out as literals and the block is closed.
  if (flushing_ && blockOpen_) {
    while (pending_ > 0) {
      symbols_[symbolCount_++] = {window_[windowPos_], kLiteralKind};
      Advance(1);
    }
    WriteDynamicBlock();
  }
}

void TDeflateEncoder::AddMatch(const TDeflateMatch& match) {
  const TSymbolWithExtra length = LengthSymbol(match.Length);
  // A match becomes up to four entries: length symbol, its extra bits, distance symbol, its extra
  // bits; an extra-bit entry holds the raw value with Kind set to the bit count, which
  // WriteDynamicBlock sends as is.
  symbols_[symbolCount_++] = {static_cast<int16_t>(length.Symbol), kLiteralKind};
  if (length.ExtraBits > 0)
    symbols_[symbolCount_++] = {static_cast<int16_t>(length.Extra), static_cast<int16_t>(length.ExtraBits)};
  const TSymbolWithExtra distance = DistanceSymbol(match.Distance);
  symbols_[symbolCount_++] = {static_cast<int16_t>(distance.Symbol), kDistanceKind};
  if (distance.ExtraBits > 0)
    symbols_[symbolCount_++] = {static_cast<int16_t>(distance.Extra), static_cast<int16_t>(distance.ExtraBits)};
}

void TDeflateEncoder::WriteDynamicBlock() {
  // A block is final only if Finish asked for it and no bytes remain; a block cut by SymbolLimit
  // leaves the final mark to a later one.
  const bool final = lastBlock_ && pending_ == 0;
  if (final) lastBlock_ = false;
  out_.PutBits(final ? 1 : 0, 1);
  out_.PutBits(2, 2);
  // End-of-block is appended before counting so that it gets a code.
  symbols_[symbolCount_++] = {kEndOfBlock, kLiteralKind};

  uint32_t literalFrequencies[kLiteralSymbols] = {};
  uint32_t distanceFrequencies[kDistanceSymbols] = {};
  for (int i = 0; i < symbolCount_; ++i) {
    if (symbols_[i].Kind == kLiteralKind)
      ++literalFrequencies[symbols_[i].Value];
    else if (symbols_[i].Kind == kDistanceKind)
      ++distanceFrequencies[symbols_[i].Value];
  }
  int literalBytes = 0;
  for (int b = 0; b < 256; ++b) literalBytes += static_cast<int>(literalFrequencies[b]);
  BuildCodeLengths(literalCodes_, literalFrequencies, kMaxCodeLength);
  BuildCodeLengths(distanceCodes_, distanceFrequencies, kMaxCodeLength);
  if (effort_ == kEffortLazy) {
    AdaptSearchDepth(literalBytes);
    // The lazy effort learns from this block's codes, pricing literals by up to 32768 bytes before
    // windowPos_.
    costs_.Learn(literalCodes_, distanceCodes_, window_.get(), windowPos_,
                 static_cast<int>(std::min<int64_t>(streamPos_, kPricedHistory)));
    ++lazyBlocksWritten_;
  }

  // HLIT is trimmed to the last length symbol with a code, at least 257 so that end-of-block is
  // covered.
  int literalCount = 257;
  for (int s = 285; s >= 257; --s) {
    if (literalCodes_.Entries[s].Length != 0) {
      literalCount = s + 1;
      break;
    }
  }
  // HDIST is at least 1, so a block without matches still sends one distance length.
  int distanceCount = 1;
  for (int s = 29; s >= 1; --s) {
    if (distanceCodes_.Entries[s].Length != 0) {
      distanceCount = s + 1;
      break;
    }
  }
  uint8_t lengths[kLiteralSymbols + kDistanceSymbols];
  for (int s = 0; s < literalCount; ++s) lengths[s] = static_cast<uint8_t>(literalCodes_.Entries[s].Length);
  for (int s = 0; s < distanceCount; ++s)
    lengths[literalCount + s] = static_cast<uint8_t>(distanceCodes_.Entries[s].Length);

  TCodeLengthItem items[kLiteralSymbols + kDistanceSymbols];
  const int itemCount = RunLengthCode(lengths, literalCount + distanceCount, items);
  uint32_t codeLengthFrequencies[kCodeLengthSymbols] = {};
  for (int i = 0; i < itemCount; ++i) ++codeLengthFrequencies[items[i].Symbol];
  THuffmanCodeTable codeLengthCode;
  InitCodeTable(codeLengthCode, kCodeLengthSymbols);
  BuildCodeLengths(codeLengthCode, codeLengthFrequencies, kMaxCodeLengthCodeLength);
  // HCLEN is trimmed in transmission order to the last code-length symbol with a code, but never
  // below 4.
  int codeLengthCount = 4;
  for (int position = kCodeLengthSymbols - 1; position >= 1; --position) {
    if (codeLengthCode.Entries[kCodeLengthOrder[position]].Length != 0) {
      codeLengthCount = std::max(position + 1, 4);
      break;
    }
  }

  out_.PutBits(static_cast<uint32_t>(literalCount - 257), 5);
  out_.PutBits(static_cast<uint32_t>(distanceCount - 1), 5);
  out_.PutBits(static_cast<uint32_t>(codeLengthCount - 4), 4);
  for (int position = 0; position < codeLengthCount; ++position)
    out_.PutBits(codeLengthCode.Entries[kCodeLengthOrder[position]].Length, 3);
  // The code lengths go out run-length coded, each item followed by its extra bits.
  for (int i = 0; i < itemCount; ++i) {
    SendSymbol(codeLengthCode, items[i].Symbol);
    if (items[i].ExtraBits > 0) out_.PutBits(items[i].Extra, items[i].ExtraBits);
  }
  for (int i = 0; i < symbolCount_; ++i) {
    const TSymbolEntry& entry = symbols_[i];
    if (entry.Kind == kLiteralKind)
      SendSymbol(literalCodes_, entry.Value);
    else if (entry.Kind == kDistanceKind)
      SendSymbol(distanceCodes_, entry.Value);
    else
      out_.PutBits(static_cast<uint16_t>(entry.Value), entry.Kind);
  }
  // Clearing flushing_ ends one flush step; Flush's loop sets it again while anything is left.
  symbolCount_ = 0;
  flushing_ = false;
  blockOpen_ = false;
}

void TDeflateEncoder::CompressFixed() {
  if (!blockOpen_) {
    // The fixed block's header goes out as soon as the block opens, and symbols then go straight
    // to the output without buffering.
    out_.PutBits(lastBlock_ ? 1 : 0, 1);
    lastBlock_ = false;
    out_.PutBits(1, 2);
    uint8_t lengths[kLiteralSymbols];
    FixedLiteralLengths(lengths);
    CodesFromLengths(literalCodes_, lengths, kMaxCodeLength);
    literalCodes_.Entries[286] = literalCodes_.Entries[287] = THuffmanCode{};
    FixedLengthCodes(distanceCodes_, 5);
    blockOpen_ = true;
  }
  while (pending_ >= MatchLookahead() || (flushing_ && pending_ >= kMinMatch)) {
    const TDeflateMatch match = ChooseMatch();
    if (match.Length >= kMinMatch) {
      const TSymbolWithExtra length = LengthSymbol(match.Length);
      SendSymbol(literalCodes_, length.Symbol);
      out_.PutBits(length.Extra, length.ExtraBits);
      const TSymbolWithExtra distance = DistanceSymbol(match.Distance);
      SendSymbol(distanceCodes_, distance.Symbol);
      out_.PutBits(distance.Extra, distance.ExtraBits);
      Advance(match.Length);
    } else {
      SendSymbol(literalCodes_, window_[windowPos_]);
      Advance(1);
    }
  }
  // At a flush the remaining bytes go out as literals and end-of-block closes the block.
  if (flushing_) {
    while (pending_ > 0) {
      SendSymbol(literalCodes_, window_[windowPos_]);
      Advance(1);
    }
    SendSymbol(literalCodes_, kEndOfBlock);
    flushing_ = false;
    blockOpen_ = false;
  }
}

// Writes every pending byte as one stored block, whose LEN field holds up to 65535.
void TDeflateEncoder::WriteStoredBlock() {
  out_.PutBits(lastBlock_ ? 1 : 0, 1);
  out_.PutBits(0, 2);
  out_.AlignToByte();
  const auto length = static_cast<uint32_t>(pending_);
  // LEN and its complement, little-endian: 300 bytes give 2C 01 D3 FE.
  const uint8_t header[4] = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                             static_cast<uint8_t>(~length), static_cast<uint8_t>(~length >> 8)};
  out_.PutAlignedBytes(header, 4);
  while (pending_ > 0) {
    // The data leave the ring in up to two pieces, split at the ring end.
    const int piece = std::min(pending_, kDeflateWindowSize - windowPos_);
    out_.PutAlignedBytes(window_.get() + windowPos_, static_cast<size_t>(piece));
    Advance(piece);
  }
  flushing_ = false;
  lastBlock_ = false;
}

}  // namespace pixtrel
