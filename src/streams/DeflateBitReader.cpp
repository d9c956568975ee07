#include "streams/DeflateBitReader.h"

#include <algorithm>

#include "base/Exceptions.h"
#include "streams/CompressedDataError.h"

namespace pixtrel {

namespace {
constexpr int32_t kReadAheadSize = 16384;
}

TDeflateBitReader::TDeflateBitReader(TBaseStream& next)
    : next_(next), seekable_(dynamic_cast<TSeekableStream*>(&next)) {
  if (seekable_) buffer_.reset(new uint8_t[kReadAheadSize]);
}

void TDeflateBitReader::FailCompressedData() { throw Exception(kCompressedDataError); }

bool TDeflateBitReader::FillBuffer() {
  int32_t wanted = 1;
  uint8_t* target = buffer_.get();
  uint8_t single;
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
    if (!FillBuffer()) throw EInOutError("Read less than expected");
    if (!seekable_) return;  // the byte went straight into the accumulator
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
    if (seekable_ && wanted < kReadAheadSize) {
      if (!FillBuffer()) throw EInOutError("Read less than expected");
      continue;
    }
    const int32_t got = next_.Read(out, wanted);
    if (got <= 0) throw EInOutError("Read less than expected");
    out += got;
    count -= static_cast<size_t>(got);
  }
}

bool TDeflateBitReader::TopUpReadAhead() {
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

void TDeflateBitReader::GiveBackUnused() {
  if (!seekable_) return;  // nothing was read ahead
  const int64_t unused = BufferedBytes();
  // The bits of a partly used byte stay: reading can go on where it stopped.
  bitCount_ &= 7;
  bits_ &= (uint64_t{1} << bitCount_) - 1;
  bufferPos_ = bufferEnd_;
  if (unused > 0) seekable_->Seek(static_cast<int32_t>(seekable_->Position() - unused));
}

}  // namespace pixtrel
