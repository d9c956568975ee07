/*
 * Serves the PCX decoder single bytes from a 64 KiB block that Refill reloads from the stream
 * whenever the block is used up. position_ and count_ start equal, so the first TryNext reads the
 * first block.
 */
#include "formats/pcx/PCXByteSource.h"

#include "base/Exceptions.h"
#include "streams/Streams.h"

namespace pixtrel::pcx {

namespace {
constexpr int32_t kBlockSize = 65536;
}

TPCXByteSource::TPCXByteSource(TBaseStream& stream) : stream_(stream), block_(kBlockSize) {}

bool TPCXByteSource::Refill() {
  TExactTransferOff shortReadsAllowed(stream_);
  count_ = static_cast<size_t>(stream_.Read(block_.data(), kBlockSize));
  position_ = 0;
  return count_ != 0;
}

bool TPCXByteSource::TryNext(uint8_t& value) {
  if (position_ == count_ && !Refill()) return false;
  value = block_[position_++];
  return true;
}

uint8_t TPCXByteSource::Next() {
  uint8_t value = 0;
  if (!TryNext(value)) RaiseReadLessThanExpected();
  return value;
}

}  // namespace pixtrel::pcx
