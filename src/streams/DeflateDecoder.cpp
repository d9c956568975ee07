/*
 * Decompresses deflate into a 64 KiB ring and hands bytes out from it. windowPos_ is where
 * decoding writes, mark_ is where Read copies from, and pending_ counts the bytes between them.
 * Read first drains pending bytes, then advances a state machine that reads a block header, copies
 * stored bytes or decodes Huffman symbols. Huffman decoding runs DecodeSymbolsFast on local copies
 * of the cursor and ring state while read-ahead lasts, and falls back to checked single symbols
 * near the end of the input. produced_, capped at the ring size, bounds every match distance.
 */
#include "streams/DeflateDecoder.h"

#include <algorithm>
#include <cstring>

#include "base/Exceptions.h"
#include "streams/DeflateCodes.h"
#include "streams/Huffman.h"

namespace pixtrel {

namespace {

constexpr int kLiteralRootBits = 10;
constexpr int kDistanceRootBits = 8;
// At most this much is decoded ahead of the reader (a match adds up to 258 more, far below the
// ring size, so undelivered bytes are never overwritten).
constexpr int32_t kDecodeAhead = 32768;

// Accepts complete codes and a lone one-bit code; an empty code passes only where the caller
// allows it, which is the distance code, since a block of literals uses no distances.
void RequireUsableCode(const uint8_t* lengths, int symbolCount, int maxLength, bool emptyAllowed) {
  switch (ClassifyCodeLengths(lengths, symbolCount, maxLength)) {
    case TCodeLengthSet::Complete:
    case TCodeLengthSet::SingleOneBit: return;
    case TCodeLengthSet::Empty:
      if (emptyAllowed) return;
      [[fallthrough]];
    default: TDeflateBitReader::FailCompressedData();
  }
}

}  // namespace

TDeflateDecoder::TDeflateDecoder(TBaseStream& next) : input_(next), window_(new uint8_t[kWindowSize]()) {}

int32_t TDeflateDecoder::Read(uint8_t* out, int32_t count) {
  int32_t delivered = 0;
  while (delivered < count) {
    if (pending_ > 0) {
      // The copy stops at the ring end and the next pass takes the wrapped part: with mark_ 65530,
      // 100 pending and 200 wanted, 6 bytes go first, mark_ wraps to 0, then 94 follow.
      const int32_t n = std::min({count - delivered, pending_, static_cast<int32_t>(kWindowSize - mark_)});
      std::memcpy(out + delivered, window_.get() + mark_, static_cast<size_t>(n));
      mark_ = (mark_ + static_cast<uint32_t>(n)) & kWindowMask;
      pending_ -= n;
      delivered += n;
      continue;
    }
    switch (state_) {
      case TState::Done: return delivered;
      case TState::Header: ReadBlockHeader(); break;
      case TState::Stored: ReadStoredData(count - delivered); break;
      case TState::Huffman: DecodeSymbols(std::clamp(count - delivered, 1, kDecodeAhead)); break;
    }
  }
  return delivered;
}

void TDeflateDecoder::EndOfBlock() {
  if (lastBlock_)
    EndOfData();
  else
    state_ = TState::Header;
}

void TDeflateDecoder::EndOfData() {
  state_ = TState::Done;
  input_.GiveBackUnused();
}

void TDeflateDecoder::ReadBlockHeader() {
  if (lastBlock_) {
    EndOfData();
    return;
  }
  // Need makes the three header bits (BFINAL, then the two-bit BTYPE) available before Take
  // consumes them.
  input_.Need(3);
  lastBlock_ = input_.Take(1) != 0;
  switch (input_.Take(2)) {
    case 0: {
      // A stored block starts on a byte boundary with LEN and its ones' complement NLEN, both
      // little-endian: LEN 5 needs NLEN 0xFFFA.
      input_.AlignToByte();
      uint8_t header[4];
      input_.ReadAlignedBytes(header, 4);
      const uint32_t length = header[0] | (header[1] << 8);
      const uint32_t complement = header[2] | (header[3] << 8);
      if ((length ^ 0xFFFF) != complement) TDeflateBitReader::FailCompressedData();
      storedLeft_ = static_cast<int32_t>(length);
      state_ = TState::Stored;
      return;
    }
    case 1: {
      uint8_t lengths[kLiteralSymbols];
      // The fixed code is rebuilt from its tables; all 32 distance symbols get 5 bits, and 30 and
      // 31 are refused when decoded.
      FixedLiteralLengths(lengths);
      literals_.Build(lengths, kLiteralSymbols, kLiteralRootBits);
      std::memset(lengths, 5, kDistanceSymbols);
      distances_.Build(lengths, kDistanceSymbols, kDistanceRootBits);
      state_ = TState::Huffman;
      return;
    }
    case 2:
      ReadDynamicCodes();
      state_ = TState::Huffman;
      return;
    default: TDeflateBitReader::FailCompressedData();
  }
}

void TDeflateDecoder::ReadDynamicCodes() {
  // 14 bits: HLIT (5), HDIST (5) and HCLEN (4), each stored minus its least value.
  input_.Need(14);
  const int literalCount = static_cast<int>(input_.Take(5)) + 257;
  const int distanceCount = static_cast<int>(input_.Take(5)) + 1;
  const int codeLengthCount = static_cast<int>(input_.Take(4)) + 4;
  // Five bits allow up to 288 and 32 codes; the format allows at most 286 and 30.
  if (literalCount > 286 || distanceCount > 30) TDeflateBitReader::FailCompressedData();

  uint8_t codeLengthLengths[kCodeLengthSymbols] = {};
  // Code-length code lengths arrive in kCodeLengthOrder; symbols past HCLEN keep length 0.
  for (int i = 0; i < codeLengthCount; ++i)
    codeLengthLengths[kCodeLengthOrder[i]] = static_cast<uint8_t>(input_.Take(3));
  RequireUsableCode(codeLengthLengths, kCodeLengthSymbols, kMaxCodeLengthCodeLength, false);
  THuffmanLookup codeLengthCode;
  codeLengthCode.Build(codeLengthLengths, kCodeLengthSymbols, kMaxCodeLengthCodeLength);

  // Literal/length lengths followed by distance lengths; repeats may cross from one to the other.
  uint8_t lengths[kLiteralSymbols + kDistanceSymbols] = {};
  const int total = literalCount + distanceCount;
  int filled = 0;
  while (filled < total) {
    input_.Refill();
    const int symbol = input_.DecodeSymbol(codeLengthCode);
    // Symbols 0..15 are lengths themselves; 16 repeats the previous length 3..6 times, 17 and 18
    // write 3..10 and 11..138 zeros.
    if (symbol < 16) {
      lengths[filled++] = static_cast<uint8_t>(symbol);
      continue;
    }
    uint8_t value = 0;
    int repeat;
    if (symbol == 16) {
      if (filled == 0) TDeflateBitReader::FailCompressedData();
      value = lengths[filled - 1];
      repeat = 3 + static_cast<int>(input_.Take(2));
    } else if (symbol == 17) {
      repeat = 3 + static_cast<int>(input_.Take(3));
    } else {
      repeat = 11 + static_cast<int>(input_.Take(7));
    }
    // One array holds both length lists, so a repeat may run from literal into distance lengths,
    // but not past HLIT + HDIST: with 260 in all and 258 filled, an 18 repeating 11 is refused.
    if (repeat > total - filled) TDeflateBitReader::FailCompressedData();
    std::memset(lengths + filled, value, static_cast<size_t>(repeat));
    filled += repeat;
  }

  uint8_t literalLengths[kLiteralSymbols] = {};
  // Symbols beyond HLIT or HDIST stay at length 0 in the full-size arrays that the checks and
  // tables use.
  std::memcpy(literalLengths, lengths, static_cast<size_t>(literalCount));
  uint8_t distanceLengths[kDistanceSymbols] = {};
  std::memcpy(distanceLengths, lengths + literalCount, static_cast<size_t>(distanceCount));
  // Without a code for end-of-block the block could never end.
  if (literalLengths[kEndOfBlock] == 0) TDeflateBitReader::FailCompressedData();
  RequireUsableCode(literalLengths, kLiteralSymbols, kMaxCodeLength, false);
  RequireUsableCode(distanceLengths, kDistanceSymbols, kMaxCodeLength, true);
  literals_.Build(literalLengths, kLiteralSymbols, kLiteralRootBits);
  distances_.Build(distanceLengths, kDistanceSymbols, kDistanceRootBits);
}

void TDeflateDecoder::ReadStoredData(int32_t wanted) {
  // A stored block with LEN 0 holds no data and ends without a read.
  if (storedLeft_ == 0) {
    EndOfBlock();
    return;
  }
  // n is bounded by the stored bytes left, the request raised to at least 4096, the room to the
  // ring end so the read does not wrap, and the free ring space so undelivered bytes are not
  // overwritten.
  const int32_t n = std::min({storedLeft_, std::max(wanted, 4096), static_cast<int32_t>(kWindowSize - windowPos_),
                              static_cast<int32_t>(kWindowSize - pending_)});
  input_.ReadAlignedBytes(window_.get() + windowPos_, static_cast<size_t>(n));
  windowPos_ = (windowPos_ + static_cast<uint32_t>(n)) & kWindowMask;
  pending_ += n;
  // Capping at the ring size keeps the distance check in CopyMatch valid, as no distance exceeds
  // 32768.
  produced_ = std::min<int64_t>(produced_ + n, kWindowSize);
  storedLeft_ -= n;
  if (storedLeft_ == 0) EndOfBlock();
}

// Copies a match with every check; the slow decoder uses it, and so does the fast one when it
// cannot copy in place.
void TDeflateDecoder::CopyMatch(int length, int distance) {
  // A distance reaching before the first decoded byte is refused.
  if (distance > produced_) TDeflateBitReader::FailCompressedData();
  uint8_t* window = window_.get();
  uint32_t from = (windowPos_ - static_cast<uint32_t>(distance)) & kWindowMask;
  // The contiguous path needs neither the source nor the destination range to pass the ring end.
  if (from + static_cast<uint32_t>(length) <= kWindowSize &&
      windowPos_ + static_cast<uint32_t>(length) <= kWindowSize) {
    uint8_t* to = window + windowPos_;
    const uint8_t* source = window + from;
    if (distance >= 8) {
      // 8-byte steps never read bytes that the same step writes when distance >= 8.
      int i = 0;
      for (; i + 8 <= length; i += 8) std::memcpy(to + i, source + i, 8);
      for (; i < length; ++i) to[i] = source[i];
    } else {
      // Short distances overlap the bytes being written, so they are copied one at a time and
      // repeat the pattern: distance 2, length 5 after "ab" gives "ababa".
      for (int i = 0; i < length; ++i) to[i] = source[i];
    }
  } else {
    for (int i = 0; i < length; ++i) {
      window[(windowPos_ + static_cast<uint32_t>(i)) & kWindowMask] =
          window[(from + static_cast<uint32_t>(i)) & kWindowMask];
    }
  }
  windowPos_ = (windowPos_ + static_cast<uint32_t>(length)) & kWindowMask;
  pending_ += length;
  produced_ = std::min<int64_t>(produced_ + length, kWindowSize);
}

// Works on local copies of the cursor, windowPos_ and pending_; store writes them back and grows
// produced_ by pending minus the pending_ seen on entry.
void TDeflateDecoder::DecodeSymbolsFast(int32_t target) {
  TDeflateBitReader::TCursor in = input_.Cursor();
  uint8_t* window = window_.get();
  uint32_t windowPos = windowPos_;
  int32_t pending = pending_;
  // Hands the local state back before leaving, also when the data are refused.
  auto store = [&] {
    input_.SetCursor(in);
    windowPos_ = windowPos;
    produced_ = std::min<int64_t>(produced_ + (pending - pending_), kWindowSize);
    pending_ = pending;
  };
  while (pending < target) {
    // When the read-ahead runs short it is topped up; if no more can come, the loop ends and
    // DecodeSymbols goes on with checked reads.
    if (!in.CanRefill()) {
      input_.SetCursor(in);
      const bool refillable = input_.TopUpReadAhead();
      in = input_.Cursor();  // the buffer has moved
      if (!refillable) break;
    }
    in.Refill();
    uint32_t entry = literals_.Find(in.Bits);
    if (entry & THuffmanLookup::kNoCode) {
      store();
      TDeflateBitReader::FailCompressedData();
    }
    in.Drop(THuffmanLookup::Length(entry));
    int symbol = THuffmanLookup::Symbol(entry);
    if (symbol < 256) {
      window[windowPos] = static_cast<uint8_t>(symbol);
      windowPos = (windowPos + 1) & kWindowMask;
      ++pending;
      // A second literal fits in the bits left (at least 41 of the 56).
      entry = literals_.Find(in.Bits);
      // A length or end-of-block code found here is left unconsumed for the next turn, which
      // refills first.
      if ((entry & THuffmanLookup::kNoCode) || THuffmanLookup::Symbol(entry) >= 256) continue;
      in.Drop(THuffmanLookup::Length(entry));
      window[windowPos] = static_cast<uint8_t>(THuffmanLookup::Symbol(entry));
      windowPos = (windowPos + 1) & kWindowMask;
      ++pending;
      continue;
    }
    if (symbol == kEndOfBlock) {
      store();  // the reader must know where the block ended before any input goes back
      EndOfBlock();
      return;
    }
    if (symbol > 285) {
      store();
      TDeflateBitReader::FailCompressedData();
    }
    const TBaseWithExtra& lengthCode = kLengthBase[symbol - 257];
    // Example: symbol 265 has base 11 and one extra bit, giving length 11 or 12.
    const int length = lengthCode.Base + static_cast<int>(in.Take(lengthCode.ExtraBits));
    entry = distances_.Find(in.Bits);
    symbol = THuffmanLookup::Symbol(entry);
    if ((entry & THuffmanLookup::kNoCode) || symbol >= 30) {
      store();
      TDeflateBitReader::FailCompressedData();
    }
    in.Drop(THuffmanLookup::Length(entry));
    const TBaseWithExtra& distanceCode = kDistanceBase[symbol];
    const int distance = distanceCode.Base + static_cast<int>(in.Take(distanceCode.ExtraBits));
    const uint32_t from = (windowPos - static_cast<uint32_t>(distance)) & kWindowMask;
    // Copies in place only when the distance lies within the data decoded so far, counting bytes
    // added in this call, and both ranges plus 8 bytes of slack end before the ring end; with
    // windowPos 65500 and length 40 the match goes to CopyMatch.
    if (distance <= produced_ + (pending - pending_) && from + length + 8 <= kWindowSize &&
        windowPos + length + 8 <= kWindowSize) {
      uint8_t* to = window + windowPos;
      const uint8_t* source = window + from;
      if (distance >= 8) {
        // Whole 8-byte steps may write up to 7 bytes past the match: those ring positions are
        // 64 KiB old, beyond any distance, and are overwritten by the next bytes anyway.
        for (int i = 0; i < length; i += 8) std::memcpy(to + i, source + i, 8);
      } else if (distance == 1) {
        std::memset(to, *source, static_cast<size_t>(length));
      } else {
        for (int i = 0; i < length; ++i) to[i] = source[i];  // repeats the last Distance bytes
      }
      // No mask is needed: the check above keeps windowPos below the ring size.
      windowPos += static_cast<uint32_t>(length);
      pending += length;
      continue;
    }
    // CopyMatch works on the member fields, so the local state is stored first and read back
    // after.
    store();
    CopyMatch(length, distance);
    windowPos = windowPos_;
    pending = pending_;
  }
  store();
}

void TDeflateDecoder::DecodeSymbols(int32_t target) {
  uint8_t* window = window_.get();
  while (pending_ < target) {
    // The fast loop stops only near the end of the input; the symbols there are decoded one
    // at a time with bounds checks on every bit.
    DecodeSymbolsFast(target);
    // Returns when the fast loop ended the block or reached the target; otherwise it stopped for
    // lack of read-ahead.
    if (state_ != TState::Huffman || pending_ >= target) return;
    input_.Refill();
    const int symbol = input_.DecodeSymbol(literals_);
    if (symbol < 256) {
      window[windowPos_] = static_cast<uint8_t>(symbol);
      windowPos_ = (windowPos_ + 1) & kWindowMask;
      ++pending_;
      // produced_ stays capped at the ring size, as in CopyMatch.
      if (produced_ < kWindowSize) ++produced_;
      continue;
    }
    if (symbol == kEndOfBlock) {
      EndOfBlock();
      return;
    }
    if (symbol > 285) TDeflateBitReader::FailCompressedData();
    const TBaseWithExtra& lengthCode = kLengthBase[symbol - 257];
    const int length = lengthCode.Base + static_cast<int>(input_.Take(lengthCode.ExtraBits));
    const int distanceSymbol = input_.DecodeSymbol(distances_);
    if (distanceSymbol >= 30) TDeflateBitReader::FailCompressedData();
    const TBaseWithExtra& distanceCode = kDistanceBase[distanceSymbol];
    const int distance = distanceCode.Base + static_cast<int>(input_.Take(distanceCode.ExtraBits));
    CopyMatch(length, distance);
  }
}

}  // namespace pixtrel
