#include "streams/DeflateBitReader.h"

#include <algorithm>

#include "base/Exceptions.h"
#include "streams/BufStream.h"
#include "streams/CompressedDataError.h"

namespace pixtrel {

namespace {
constexpr int32_t kReadAheadSize = 16384;
// A smaller read buffer could fill up with the accumulator's unused bytes alone and leave no
// room to read more behind them; such streams are read a byte at a time.
constexpr int32_t kSmallestLentBuffer = 64;
}  // namespace

namespace {

TBufferedStream* ReadBufferOf(TBaseStream& next) {
  auto* buffered = dynamic_cast<TBufferedStream*>(&next);
  return buffered && buffered->ReadBufferSize() >= kSmallestLentBuffer ? buffered : nullptr;
}

}  // namespace

TDeflateBitReader::TDeflateBitReader(TBaseStream& next)
    : next_(next), seekable_(dynamic_cast<TSeekableStream*>(&next)), lender_(seekable_ ? nullptr : ReadBufferOf(next)) {
  if (seekable_) buffer_.reset(new uint8_t[kReadAheadSize]);
}

void TDeflateBitReader::FailCompressedData() { throw Exception(kCompressedDataError); }

bool TDeflateBitReader::FillBuffer() {
  if (lender_) {
    TopUpLentBuffer();
    return bufferPos_ != bufferEnd_;
  }
  int32_t wanted = 1;
  uint8_t* target = buffer_.get();
  uint8_t single = 0;
  if (seekable_) {
    // Never ask for more than the stream holds: an exact stream would raise on a short read.
    wanted = std::min(kReadAheadSize, seekable_->Available());
    if (wanted <= 0) return false;
  } else {
    target = &single;
  }
  const int32_t got = next_.Read(target, wanted);
  if (got <= 0) return false;
  if (!seekable_) {
    bits_ |= uint64_t{single} << bitCount_;
    bitCount_ += 8;
    return true;
  }
  bufferPos_ = target;
  bufferEnd_ = target + got;
  return true;
}

void TDeflateBitReader::PullByteOrFail() {
  if (bufferPos_ == bufferEnd_) {
    if (!FillBuffer()) RaiseReadLessThanExpected();
    if (!ReadsAhead()) return;  // the byte went straight into the accumulator
  }
  bits_ |= uint64_t{*bufferPos_++} << bitCount_;
  bitCount_ += 8;
}

void TDeflateBitReader::ReadAlignedBytes(uint8_t* out, size_t count) {
  while (count > 0 && bitCount_ >= 8) {
    *out++ = static_cast<uint8_t>(bits_);
    Drop(8);
    --count;
  }
  if (count == 0) return;
  // The accumulator may hold a look at the next buffered byte; that byte is taken directly now.
  bits_ = 0;
  while (count > 0) {
    if (bufferPos_ != bufferEnd_) {
      const size_t n = std::min<size_t>(count, static_cast<size_t>(bufferEnd_ - bufferPos_));
      std::memcpy(out, bufferPos_, n);
      bufferPos_ += n;
      out += n;
      count -= n;
      continue;
    }
    // Large stored data goes straight from the inner stream to the caller.
    const auto wanted = static_cast<int32_t>(std::min<size_t>(count, INT32_MAX));
    if (ReadsAhead() && wanted < kReadAheadSize) {
      if (!FillBuffer()) RaiseReadLessThanExpected();
      continue;
    }
    if (lender_) ReturnLentBuffer();  // Next's own Read must start after the bytes used
    const int32_t got = next_.Read(out, wanted);
    if (got <= 0) RaiseReadLessThanExpected();
    out += got;
    count -= static_cast<size_t>(got);
  }
}

bool TDeflateBitReader::TopUpReadAhead() {
  if (lender_) {
    TopUpLentBuffer();
    return bufferEnd_ - bufferPos_ >= 8;
  }
  if (!seekable_) return false;
  uint8_t* buffer = buffer_.get();
  const int32_t kept = static_cast<int32_t>(bufferEnd_ - bufferPos_);
  std::memmove(buffer, bufferPos_, static_cast<size_t>(kept));
  const int32_t wanted = std::min(kReadAheadSize - kept, seekable_->Available());
  const int32_t got = wanted > 0 ? next_.Read(buffer + kept, wanted) : 0;
  bufferPos_ = buffer;
  bufferEnd_ = buffer + kept + std::max(got, 0);
  return bufferEnd_ - bufferPos_ >= 8;
}

void TDeflateBitReader::TopUpLentBuffer() {
  // Whole bytes in the accumulator stay in Next until they are used; with them at the front of
  // the new buffer the read-ahead pointer sits just behind them, as it did in the old one.
  const int32_t kept = bitCount_ / 8;
  lender_->Consume(static_cast<int32_t>(bufferPos_ - lentStart_) - kept);
  // Consistent before Next is read: should that fail, nothing is consumed twice.
  lentStart_ = lender_->WaitingBytes();
  bufferPos_ = bufferEnd_ = lentStart_ + kept;
  const int32_t waiting = lender_->TopUpReadBuffer();
  lentStart_ = lender_->WaitingBytes();
  bufferPos_ = lentStart_ + kept;
  bufferEnd_ = lentStart_ + waiting;
}

void TDeflateBitReader::ReturnLentBuffer() {
  lender_->Consume(static_cast<int32_t>(bufferPos_ - lentStart_) - bitCount_ / 8);
  lentStart_ = bufferPos_ = bufferEnd_ = nullptr;
  bitCount_ &= 7;
  bits_ &= (uint64_t{1} << bitCount_) - 1;
}

int64_t TDeflateBitReader::InputAvailable() {
  // A lender still counts the bytes the decoder has used from its buffer.
  if (lender_) return next_.Available() - (static_cast<int64_t>(bufferPos_ - lentStart_) - bitCount_ / 8);
  return next_.Available() + UnusedBytes();
}

void TDeflateBitReader::GiveBackUnused() {
  if (lender_) {
    ReturnLentBuffer();
    return;
  }
  if (!seekable_) return;  // nothing was read ahead
  const int64_t unused = UnusedBytes();
  // The bits of a partly used byte stay: reading can go on where it stopped.
  bitCount_ &= 7;
  bits_ &= (uint64_t{1} << bitCount_) - 1;
  bufferPos_ = bufferEnd_;
  if (unused > 0) seekable_->Seek(static_cast<int32_t>(seekable_->Position() - unused));
}

}  // namespace pixtrel
