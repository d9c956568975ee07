#include "streams/DeflateEncoder.h"

#include <algorithm>
#include <cstring>

#include "base/Exceptions.h"
#include "streams/DeflateCodes.h"

namespace pixtrel {

namespace {

constexpr int32_t kHuffmanLookahead = 32767;  // leaves at least 32,769 bytes of history
constexpr int32_t kStoredLookahead = 65535;   // the largest stored block

// The lazy effort prices literals by this many recent bytes.
constexpr int64_t kPricedHistory = 32768;
// The lazy effort's first block, priced by the fixed code, is kept short: what follows is
// priced by the data themselves.
constexpr int kFirstLazyBlockSymbols = 4096;
// Candidates per search of the lazy effort after a block of almost only literals.
constexpr int kShallowCandidates = 8;

// One code-length code symbol with its extra bits (RFC 1951 3.2.7).
struct TCodeLengthItem {
  uint8_t Symbol;
  uint8_t Extra;
  uint8_t ExtraBits;
};

// Run-length codes the sequence of code lengths; returns the number of items.
int RunLengthCode(const uint8_t* lengths, int count, TCodeLengthItem* items) {
  int n = 0;
  for (int i = 0; i < count;) {
    const uint8_t value = lengths[i];
    int run = 1;
    while (i + run < count && lengths[i + run] == value) ++run;
    i += run;
    if (value != 0) {
      items[n++] = {value, 0, 0};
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
    : out_(next), window_(new uint8_t[kDeflateWindowSize + kDeflateWindowMirror]()), symbols_(kSymbolBufferSize) {
  InitCodeTable(literalCodes_, kLiteralSymbols);
  InitCodeTable(distanceCodes_, kDistanceSymbols);
}

void TDeflateEncoder::SetMethod(int method) {
  if (method < 0 || method > 2) throw ERangeError("Invalid compression method");
  if (method == method_) return;
  // Stored lookahead beyond the Huffman limit would let new bytes overwrite the history that the
  // match table still points to, so it is written out as well.
  if (blockOpen_ || (method_ == 2 && pending_ > kHuffmanLookahead)) Flush();
  method_ = static_cast<uint8_t>(method);
}

void TDeflateEncoder::SetEffort(int effort) {
  if (effort != kEffortGreedy && effort != kEffortLazy) throw ERangeError("Invalid compression effort");
  effort_ = static_cast<uint8_t>(effort);
}

void TDeflateEncoder::Write(const uint8_t* bytes, size_t count) {
  while (count > 0 || flushing_) {
    const int32_t limit = method_ == 2 ? kStoredLookahead : kHuffmanLookahead;
    const auto n = static_cast<int32_t>(std::min<size_t>(
        {count, static_cast<size_t>(limit - pending_), static_cast<size_t>(kDeflateWindowSize - mark_)}));
    CopyIn(bytes, n);
    bytes += n;
    count -= static_cast<size_t>(n);
    if (method_ == 2) {
      if (pending_ == kStoredLookahead || flushing_) WriteStoredBlock();
    } else if (pending_ >= kMaxMatch || flushing_) {
      if (method_ == 0)
        CompressDynamic();
      else
        CompressFixed();
    }
  }
}

void TDeflateEncoder::Flush() {
  while (pending_ > 0 || blockOpen_ || lastBlock_) {
    flushing_ = true;
    Write(nullptr, 0);
  }
  out_.PushWholeBytes();
}

void TDeflateEncoder::Finish() {
  lastBlock_ = true;
  Flush();
  out_.AlignToByte();
  out_.PushWholeBytes();
}

void TDeflateEncoder::CopyIn(const uint8_t* bytes, int32_t count) {
  if (count <= 0) return;
  uint8_t* window = window_.get();
  std::memcpy(window + mark_, bytes, static_cast<size_t>(count));
  if (mark_ < kDeflateWindowMirror) {
    const int mirrored = std::min(count, kDeflateWindowMirror - mark_);
    std::memcpy(window + kDeflateWindowSize + mark_, bytes, static_cast<size_t>(mirrored));
  }
  mark_ = static_cast<uint16_t>(mark_ + count);
  pending_ += count;
}

void TDeflateEncoder::Advance(int count) {
  pending_ -= count;
  if (streamPos_ == 0 && count > 0) {
    // The first byte of the stream has no byte before it to pair with.
    ++windowPos_;
    ++streamPos_;
    --count;
  }
  const uint8_t* window = window_.get();
  for (; count > 0; --count) {
    matches_.Insert(window, windowPos_, streamPos_);
    ++windowPos_;
    ++streamPos_;
  }
}

TDeflateMatch TDeflateEncoder::FindMatch() const {
  if (pending_ >= 3) matches_.Prefetch(window_.get(), static_cast<uint16_t>(windowPos_ + 1));
  return matches_.Search(window_.get(), windowPos_, streamPos_, std::min(pending_, kMaxMatch), Candidates());
}

int TDeflateEncoder::SymbolLimit() const {
  return effort_ == kEffortLazy && lazyBlocksWritten_ == 0 ? kFirstLazyBlockSymbols : kSymbolBufferLimit;
}

int TDeflateEncoder::Candidates() const {
  return effort_ == kEffortGreedy ? TDeflateMatchFinder::kSlots : lazyCandidates_;
}

void TDeflateEncoder::AdaptSearchDepth(int literals) {
  // Where nearly every byte went out as a literal (grainy image rows), deep searches find
  // nothing that pays; a shallow one keeps the lazy effort near the greedy one's speed.
  const int64_t bytes = streamPos_ - lastLazyBlockEnd_;
  lazyCandidates_ = literals * 10 >= bytes * 9 ? kShallowCandidates : TDeflateMatchFinder::kSlots;
  lastLazyBlockEnd_ = streamPos_;
}

bool TDeflateEncoder::WorthAMatch(const TDeflateMatch& match, uint16_t at) const {
  return match.Length >= kMinMatch && costs_.MatchPays(window_.get() + at, match);
}

TDeflateMatch TDeflateEncoder::ChooseMatch() const {
  const TDeflateMatch match = FindMatch();
  if (effort_ == kEffortGreedy) return match;
  constexpr TDeflateMatch kLiteral{0, 0};
  if (!WorthAMatch(match, windowPos_)) return kLiteral;
  if (match.Length >= std::min(pending_, kMaxMatch)) return match;  // nothing longer can start next
  const auto nextPos = static_cast<uint16_t>(windowPos_ + 1);
  const TDeflateMatch next =
      matches_.Search(window_.get(), nextPos, streamPos_ + 1, std::min(pending_ - 1, kMaxMatch), Candidates());
  return next.Length > match.Length && WorthAMatch(next, nextPos) ? kLiteral : match;
}

void TDeflateEncoder::CompressDynamic() {
  if (!blockOpen_) {
    symbolCount_ = 0;
    blockOpen_ = true;
  }
  while (blockOpen_ && (pending_ >= MatchLookahead() || (flushing_ && pending_ >= kMinMatch))) {
    const TDeflateMatch match = ChooseMatch();
    if (match.Length >= kMinMatch) {
      AddMatch(match);
      Advance(match.Length);
    } else {
      symbols_[symbolCount_++] = {window_[windowPos_], kLiteralKind};
      Advance(1);
    }
    if (symbolCount_ > SymbolLimit()) WriteDynamicBlock();
  }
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
  symbols_[symbolCount_++] = {static_cast<int16_t>(length.Symbol), kLiteralKind};
  if (length.ExtraBits > 0)
    symbols_[symbolCount_++] = {static_cast<int16_t>(length.Extra), static_cast<int16_t>(length.ExtraBits)};
  const TSymbolWithExtra distance = DistanceSymbol(match.Distance);
  symbols_[symbolCount_++] = {static_cast<int16_t>(distance.Symbol), kDistanceKind};
  if (distance.ExtraBits > 0)
    symbols_[symbolCount_++] = {static_cast<int16_t>(distance.Extra), static_cast<int16_t>(distance.ExtraBits)};
}

void TDeflateEncoder::WriteDynamicBlock() {
  const bool final = lastBlock_ && pending_ == 0;
  if (final) lastBlock_ = false;
  out_.PutBits(final ? 1 : 0, 1);
  out_.PutBits(2, 2);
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
    costs_.Learn(literalCodes_, distanceCodes_, window_.get(), windowPos_,
                 static_cast<int>(std::min<int64_t>(streamPos_, kPricedHistory)));
    ++lazyBlocksWritten_;
  }

  int literalCount = 257;
  for (int s = 285; s >= 257; --s) {
    if (literalCodes_.Entries[s].Length != 0) {
      literalCount = s + 1;
      break;
    }
  }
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
  symbolCount_ = 0;
  flushing_ = false;
  blockOpen_ = false;
}

void TDeflateEncoder::CompressFixed() {
  if (!blockOpen_) {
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

void TDeflateEncoder::WriteStoredBlock() {
  out_.PutBits(lastBlock_ ? 1 : 0, 1);
  out_.PutBits(0, 2);
  out_.AlignToByte();
  const auto length = static_cast<uint32_t>(pending_);
  const uint8_t header[4] = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                             static_cast<uint8_t>(~length), static_cast<uint8_t>(~length >> 8)};
  out_.PutAlignedBytes(header, 4);
  while (pending_ > 0) {
    const int piece = std::min(pending_, kDeflateWindowSize - windowPos_);
    out_.PutAlignedBytes(window_.get() + windowPos_, static_cast<size_t>(piece));
    Advance(piece);
  }
  flushing_ = false;
  lastBlock_ = false;
}

}  // namespace pixtrel
