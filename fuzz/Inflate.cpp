// Feeds arbitrary bytes to the deflate decompressor, once over a seekable stream (read-ahead
// path) and once over a buffered stream (byte-exact path). Both must give the same bytes and
// fail alike; what decodes must also survive our compressor and decode back unchanged (checked
// for one input in 32).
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

// Decodes up to kOutputLimit bytes; false when the data are refused.
bool Decode(const uint8_t* data, size_t size, bool buffered, std::vector<uint8_t>& out) {
  TMemBlockStream block(static_cast<const void*>(data), static_cast<int32_t>(size));
  TBufferedStream buffer(-1, 0, block);
  TBaseStream& source = buffered ? static_cast<TBaseStream&>(buffer) : block;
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
  std::vector<uint8_t> exact;
  const bool fastOk = Decode(data, size, false, fast);
  const bool exactOk = Decode(data, size, true, exact);
  if (fastOk != exactOk) std::abort();
  if (!fastOk) return 0;
  if (fast != exact) std::abort();
  // The round trip builds a 16 MiB match table; doing it for one input in 32 keeps the
  // target fast enough to explore the decoder.
  if (size % 32 != 0) return 0;

  TMemStream compressed;
  {
    TDeflateStream deflate(compressed, TDeflateStream::kModeCompress);
    deflate.SetMethod(size % 3);
    deflate.Write(fast.data(), static_cast<int32_t>(fast.size()));
    deflate.Finish();
  }
  std::vector<uint8_t> packed(static_cast<size_t>(compressed.Size()));
  compressed.Seek(0);
  compressed.Read(packed.data(), static_cast<int32_t>(packed.size()));
  std::vector<uint8_t> again;
  if (!Decode(packed.data(), packed.size(), false, again) || again != fast) std::abort();
  return 0;
}
