/*
 * Compresses on the way to Next, or decompresses on the way from it, in the token format of the
 * map files. The writer gathers 16 lookahead bytes, and TokenStep emits either a literal kept for
 * the current run or a copy found by scanning every window position. The reader decodes one token
 * at a time into pending_ and hands it out. Both sides store each byte into the ring window as it
 * is coded or delivered, so the two windows stay equal.
 */
#include "streams/LZ77Stream.h"

#include <cstring>

#include "base/Exceptions.h"
#include "base/TextFormat.h"
#include "streams/ReadExact.h"

namespace pixtrel {

TLZ77Stream::TLZ77Stream(TBaseStream& next) : TFilterStream(next), window_(new uint8_t[kWindowSize]) {
  if (next.CanWrite())
    SetCanWrite(true);
  else if (next.CanRead())
    SetCanRead(true);
  Reset();
}

void TLZ77Stream::Reset() { std::memset(window_.get(), 0, kWindowSize); }

int32_t TLZ77Stream::Available() { return Next().Available() + count_; }

void TLZ77Stream::StoreInWindow(uint8_t byte) {
  // The position advances before the byte is stored, so windowPos_ names the newest byte.
  windowPos_ = (windowPos_ + 1) & (kWindowSize - 1);
  window_[windowPos_] = byte;
}

// ---- writing ----

void TLZ77Stream::WriteByteToNext(uint8_t byte) {
  if (Next().Write(&byte, 1) != 1) RaiseStreamWriteError(Next().ClassName());
}

// A held nibble becomes the low half of the next output byte, and the following value fills the
// high half.
void TLZ77Stream::Write4(uint8_t value) {
  if (bitCount_ == 0) {
    bitBuffer_ = value & kMask;
    bitCount_ = 4;
  } else {
    WriteByteToNext(static_cast<uint8_t>(bitBuffer_ | (value << 4)));
    bitCount_ = 0;
  }
}

void TLZ77Stream::Write8(uint8_t value) {
  if (bitCount_ == 0) {
    WriteByteToNext(value);
  } else {
    WriteByteToNext(static_cast<uint8_t>(bitBuffer_ | ((value & kMask) << 4)));
    bitBuffer_ = value >> 4;
  }
}

void TLZ77Stream::WriteLiteralRun() {
  if (literalCount_ == 0) return;
  Write8(static_cast<uint8_t>((literalCount_ - 1) << 4));
  for (int i = 0; i < literalCount_; ++i) Write8(pending_[i]);
  literalCount_ = 0;
}

void TLZ77Stream::TokenStep() {
  const int c = count_;
  int bestLength = 0;
  int bestPosition = 0;
  // Matches are compared against the window as it is before this token, which is the window the
  // reader copies from.
  for (int i = 0; i < kWindowSize; ++i) {
    if (window_[i] != lookahead_[0]) continue;
    int matched = 0;
    while (matched < c - 1 && window_[(i + 1 + matched) & (kWindowSize - 1)] == lookahead_[1 + matched]) ++matched;
    // A match covering all the rest counts c - 1 bytes. With c = 2, every case gives length 1, so
    // a copy needs at least three bytes at hand.
    const int length = matched == c - 1 ? c - 1 : 1 + matched;
    if (length > bestLength) {
      bestLength = length;
      bestPosition = i;
    }
  }
  int consumed;
  // Shorter matches go as literals. The copy token's low nibble holds length - 1, which must not
  // be 0, since 0 marks a literal run.
  if (bestLength < 2) {
    if (literalCount_ == kMaxLiterals) WriteLiteralRun();
    pending_[literalCount_++] = lookahead_[0];
    StoreInWindow(lookahead_[0]);
    consumed = 1;
  } else {
    WriteLiteralRun();
    // Example: position 0x5A and length 4 give token 0x53 followed by the nibble 0xA.
    Write8(static_cast<uint8_t>(((bestPosition >> 4) << 4) | (bestLength - 1)));
    Write4(static_cast<uint8_t>(bestPosition & kMask));
    for (int k = 0; k < bestLength; ++k) StoreInWindow(lookahead_[k]);
    consumed = bestLength;
  }
  std::memmove(lookahead_, lookahead_ + consumed, static_cast<size_t>(c - consumed));
  count_ = c - consumed;
}

int32_t TLZ77Stream::Write(const void* buffer, int32_t count) {
  if (!CanWrite()) RaiseStreamNotOpenForWrite();
  const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
  for (int32_t i = 0; i < count; ++i) {
    lookahead_[count_++] = bytes[i];
    if (count_ == kLookaheadSize) TokenStep();
  }
  return count;
}

void TLZ77Stream::Flush() {
  if (!CanWrite()) return;
  while (count_ > 0) TokenStep();
  WriteLiteralRun();
  if (bitCount_ != 0) WriteByteToNext(bitBuffer_);
  bitCount_ = 0;
}

// ---- reading ----

bool TLZ77Stream::ReadByteFromNext(uint8_t& byte) { return Next().Read(&byte, 1) == 1; }

bool TLZ77Stream::Read4(uint8_t& value) {
  if (bitCount_ != 0) {
    value = bitBuffer_;
    bitCount_ = 0;
    return true;
  }
  uint8_t byte;
  if (!ReadByteFromNext(byte)) return false;
  value = byte & kMask;
  bitBuffer_ = byte >> 4;
  bitCount_ = 4;
  return true;
}

bool TLZ77Stream::Read8(uint8_t& value) {
  uint8_t byte;
  if (!ReadByteFromNext(byte)) return false;
  if (bitCount_ == 0) {
    value = byte;
  } else {
    value = static_cast<uint8_t>(bitBuffer_ | ((byte & kMask) << 4));
    bitBuffer_ = byte >> 4;
  }
  return true;
}

bool TLZ77Stream::ReadToken() {
  uint8_t token;
  if (!Read8(token)) return false;  // no token byte: the stream has ended
  const int length = token & kMask;
  if (length != 0) {
    uint8_t low;
    if (!Read4(low)) RaiseReadLessThanExpected();
    // Rebuilds the position from the token's high nibble and the extra nibble. All length + 1
    // bytes are copied before any of them enter the window.
    const int start = ((token >> 4) << 4) | low;
    for (int k = 0; k <= length; ++k) pending_[k] = window_[(start + k) & (kWindowSize - 1)];
    count_ = length + 1;
    return true;
  }
  const int run = (token >> 4) + 1;
  // Byte-aligned input lets the literals come straight from Next. Otherwise each byte straddles
  // two input bytes and goes through Read8.
  if (bitCount_ == 0) {
    ReadExact(Next(), pending_, run);
  } else {
    for (int k = 0; k < run; ++k)
      if (!Read8(pending_[k])) RaiseReadLessThanExpected();
  }
  count_ = run;
  return true;
}

int32_t TLZ77Stream::Read(void* buffer, int32_t count) {
  if (!CanRead()) RaiseCannotReadFromStream();
  uint8_t* out = static_cast<uint8_t*>(buffer);
  int32_t delivered = 0;
  while (delivered < count) {
    if (count_ == 0 && !ReadToken()) break;
    const int32_t n = count - delivered < count_ ? count - delivered : count_;
    for (int32_t k = 0; k < n; ++k) {
      // Delivered bytes enter the window in output order, mirroring what the writer stored.
      StoreInWindow(pending_[k]);
      out[delivered + k] = pending_[k];
    }
    std::memmove(pending_, pending_ + n, static_cast<size_t>(count_ - n));
    count_ -= n;
    delivered += n;
  }
  if (delivered < count && ExactTransfer()) RaiseReadLessThanExpected();
  return delivered;
}

}  // namespace pixtrel
