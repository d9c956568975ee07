/*
 * Default behaviour of the stream roots: block copying between streams, filters that pass every
 * call to Next, and Available from size and position.
 */
#include "streams/Streams.h"

#include <algorithm>

namespace pixtrel {

namespace {

constexpr int32_t kCopyBlockSize = 4096;

}  // namespace

void TBaseStream::SetExactTransfer(bool value) { exactTransfer_ = value; }

bool TBaseStream::EndOfStream() { return Available() == 0; }

void TBaseStream::Flush() {}

void TBaseStream::Finish() {}

void TBaseStream::CopyFrom(TBaseStream& source) {
  // The guard restores the flag even when Write throws.
  TExactTransferOff inexact(source);
  uint8_t block[kCopyBlockSize];
  while (!source.EndOfStream()) {
    const int32_t got = source.Read(block, kCopyBlockSize);
    if (got <= 0) break;  // a source that claims more data but delivers none would loop forever
    Write(block, got);
  }
}

int64_t TBaseStream::CopyTo(TBaseStream* dest, int64_t maxCount) {
  uint8_t block[kCopyBlockSize];
  int64_t copied = 0;
  while (copied < maxCount && !EndOfStream()) {
    // With maxCount 10000 the reads ask for 4096, 4096, then 1808 bytes.
    const auto wanted = static_cast<int32_t>(std::min<int64_t>(kCopyBlockSize, maxCount - copied));
    const int32_t got = Read(block, wanted);
    if (got <= 0) break;
    if (dest) dest->Write(block, got);
    copied += got;
  }
  return copied;
}

void TFilterStream::SetExactTransfer(bool value) {
  TBaseStream::SetExactTransfer(value);
  // When Next is itself a filter, this recurses down to the stream that holds the bytes.
  next_.SetExactTransfer(value);
}

int32_t TFilterStream::Write(const void* buffer, int32_t count) { return next_.Write(buffer, count); }

int32_t TFilterStream::Read(void* buffer, int32_t count) { return next_.Read(buffer, count); }

int32_t TFilterStream::Available() { return next_.Available(); }

// Flush is virtual, so a subclass's own Flush runs here.
void TFilterStream::Finish() { Flush(); }

int32_t TSeekableStream::Available() { return Size() - Position(); }

}  // namespace pixtrel
