// Feeds arbitrary bytes to the user filter's readers: the first byte picks the binary ".fir"
// reader or the text matrix reader. Every failure must be one of the program's exceptions, and a
// text filter that loads must have the divisor the reader gives every text filter.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/Exceptions.h"
#include "maps/MapFileFormat.h"
#include "processing/filters/FilterSpecFile.h"
#include "streams/MemBlockStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1 << 16)) return 0;
  pixtrel::SetMapLoadLimit(1 << 20);
  pixtrel::TMemBlockStream stream(data + 1, static_cast<int32_t>(size - 1));
  try {
    if (data[0] % 2 == 0) {
      pixtrel::ReadFilterFile(stream);
    } else {
      const pixtrel::TFilterSpec spec = pixtrel::ReadFilterText(stream);
      if (spec.Divisor != 10000 || spec.Offset != 0) std::abort();
    }
  } catch (const pixtrel::Exception&) {
  }
  return 0;
}
