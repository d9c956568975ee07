#pragma once
// zlib as the independent reference for raw deflate data (window bits -15) in tests.
#include <zlib.h>

#include <stdexcept>
#include <vector>

namespace pixtrel::test {

// Raw inflate of a whole buffer; throws std::runtime_error on any zlib error or an unfinished
// stream.
inline std::vector<uint8_t> ZlibInflateRaw(const std::vector<uint8_t>& compressed) {
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) throw std::runtime_error("inflateInit2");
  std::vector<uint8_t> out;
  uint8_t chunk[65536];
  z.next_in = const_cast<Bytef*>(compressed.data());
  z.avail_in = static_cast<uInt>(compressed.size());
  int result;
  do {
    z.next_out = chunk;
    z.avail_out = sizeof chunk;
    result = inflate(&z, Z_NO_FLUSH);
    out.insert(out.end(), chunk, chunk + (sizeof chunk - z.avail_out));
  } while (result == Z_OK && (z.avail_in > 0 || z.avail_out == 0));
  inflateEnd(&z);
  if (result != Z_STREAM_END) throw std::runtime_error("zlib inflate: " + std::to_string(result));
  return out;
}

// Raw deflate with a level and strategy; every FlushEvery bytes (0: never) a flush of the
// given kind (Z_SYNC_FLUSH, Z_FULL_FLUSH, ...).
inline std::vector<uint8_t> ZlibDeflateRaw(const std::vector<uint8_t>& input, int level, int strategy,
                                           size_t flushEvery = 0, int flushKind = Z_SYNC_FLUSH) {
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy) != Z_OK) throw std::runtime_error("deflateInit2");
  std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(input.size())) + 64 * (input.size() / 64 + 8));
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  size_t offset = 0;
  const size_t step = flushEvery == 0 ? input.size() : flushEvery;
  do {
    const size_t n = std::min(step, input.size() - offset);
    z.next_in = const_cast<Bytef*>(input.data() + offset);
    z.avail_in = static_cast<uInt>(n);
    offset += n;
    const int flush = offset >= input.size() ? Z_FINISH : flushKind;
    if (deflate(&z, flush) == Z_STREAM_ERROR) throw std::runtime_error("zlib deflate");
  } while (offset < input.size());
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

}  // namespace pixtrel::test
