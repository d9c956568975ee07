// Reads every line of arbitrary text through a text stream with a small read buffer, so that
// terminators and dropped characters fall on every refill boundary. The first byte picks the
// buffer size; the lines together never hold more bytes than the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/Exceptions.h"
#include "streams/MemBlockStream.h"
#include "streams/TextStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1 << 20)) return 0;
  const int32_t bufferSize = 2 + data[0] % 64;
  pixtrel::TMemBlockStream block(data + 1, static_cast<int32_t>(size - 1));
  pixtrel::TTextStream text(bufferSize, 0, block);
  size_t taken = 0;
  std::string line;
  try {
    for (;;) {
      const int32_t length = text.ReadLine(line);
      if (length != static_cast<int32_t>(line.size())) std::abort();
      taken += line.size();
      if (taken > size - 1) std::abort();
    }
  } catch (const pixtrel::EInOutError&) {
    // the end of the text
  }
  if (text.LineCount() > static_cast<int32_t>(size)) std::abort();
  return 0;
}
