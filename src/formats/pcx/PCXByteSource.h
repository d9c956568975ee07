#pragma once
// Single bytes from a stream, read ahead in blocks: the run-length decoder and the palette
// scan take one byte at a time, which would cost a virtual call per byte on the stream.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixtrel {
class TBaseStream;
}

namespace pixtrel::pcx {

class TPCXByteSource {
public:
  explicit TPCXByteSource(TBaseStream& stream);

  // False at the end of the stream.
  bool TryNext(uint8_t& value);
  // The next byte; EInOutError "Read less than expected" at the end of the stream.
  uint8_t Next();

private:
  bool Refill();

  TBaseStream& stream_;
  std::vector<uint8_t> block_;
  size_t position_ = 0;
  size_t count_ = 0;
};

}  // namespace pixtrel::pcx
