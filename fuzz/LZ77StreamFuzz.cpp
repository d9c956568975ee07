// Feeds arbitrary bytes to the LZ77 reader (it must stop or raise, never overrun), and
// compresses the same bytes with the LZ77 writer: they must read back unchanged.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/Exceptions.h"
#include "streams/LZ77Stream.h"
#include "streams/MemBlockStream.h"
#include "streams/MemStream.h"

using namespace pixtrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    TMemBlockStream block(static_cast<const void*>(data), static_cast<int32_t>(size));
    TLZ77Stream reader(block);
    reader.SetExactTransfer(false);
    std::vector<uint8_t> out(4 * size + 64);
    try {
      const int32_t got = reader.Read(out.data(), static_cast<int32_t>(out.size()));
      if (got < 0 || got > static_cast<int32_t>(out.size())) std::abort();
    } catch (const EInOutError&) {
    }
  }
  TMemStream packed;
  {
    TLZ77Stream writer(packed);
    writer.Write(data, static_cast<int32_t>(size));
    writer.Finish();
  }
  std::vector<uint8_t> compressed(static_cast<size_t>(packed.Size()));
  packed.Seek(0);
  packed.Read(compressed.data(), static_cast<int32_t>(compressed.size()));
  TMemBlockStream block(static_cast<const void*>(compressed.data()), static_cast<int32_t>(compressed.size()));
  TLZ77Stream reader(block);
  std::vector<uint8_t> back(size);
  if (size > 0) reader.Read(back.data(), static_cast<int32_t>(size));
  if (std::vector<uint8_t>(data, data + size) != back) std::abort();
  return 0;
}
