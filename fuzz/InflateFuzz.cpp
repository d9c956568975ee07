// Feeds arbitrary bytes to the deflate decompressor over a seekable stream (read-ahead path),
// over a buffered stream whose small read buffer refills many times (decoding in that buffer)
// and over one too small to decode in (byte at a time). All must give the same bytes and fail
// alike; what decodes must also survive our compressor, greedy or lazy, and decode back
// unchanged (checked for one input in 32).
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/Exceptions.h"
#include "streams/BufStream.h"
#include "streams/Deflate.h"
#include "streams/MemBlockStream.h"
#include "streams/MemStream.h"

using namespace pixtrel;

namespace {

constexpr int32_t kOutputLimit = 1 << 18;

// Decodes up to kOutputLimit bytes, over a read buffer of ReadBufferSize bytes (0: none, the
// memory block itself); false when the data are refused.
bool Decode(const uint8_t* data, size_t size, int32_t readBufferSize, std::vector<uint8_t>& out) {
  TMemBlockStream block(static_cast<const void*>(data), static_cast<int32_t>(size));
  TBufferedStream buffer(readBufferSize == 0 ? 2 : readBufferSize, 0, block);
  TBaseStream& source = readBufferSize != 0 ? static_cast<TBaseStream&>(buffer) : block;
  out.assign(kOutputLimit, 0);
  try {
    TDeflateStream inflate(source, TDeflateStream::kModeDecompress);
    inflate.SetExactTransfer(false);
    out.resize(static_cast<size_t>(inflate.Read(out.data(), kOutputLimit)));
    return true;
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> fast;
  const bool fastOk = Decode(data, size, 0, fast);
  for (const int32_t readBufferSize : {64 + static_cast<int32_t>(size % 200), 2}) {
    std::vector<uint8_t> buffered;
    if (Decode(data, size, readBufferSize, buffered) != fastOk) std::abort();
    if (fastOk && buffered != fast) std::abort();
  }
  if (!fastOk) return 0;
  // The round trip builds a 16 MiB match table; doing it for one input in 32 keeps the
  // target fast enough to explore the decoder.
  if (size % 32 != 0) return 0;

  TMemStream compressed;
  {
    TDeflateStream deflate(compressed, TDeflateStream::kModeCompress);
    deflate.SetMethod(size % 3);
    deflate.SetEffort(size / 32 % 2);
    deflate.Write(fast.data(), static_cast<int32_t>(fast.size()));
    deflate.Finish();
  }
  std::vector<uint8_t> packed(static_cast<size_t>(compressed.Size()));
  compressed.Seek(0);
  compressed.Read(packed.data(), static_cast<int32_t>(packed.size()));
  std::vector<uint8_t> again;
  if (!Decode(packed.data(), packed.size(), 0, again) || again != fast) std::abort();
  return 0;
}
