// Feeds arbitrary bytes to the colour-map readers: raw 256-byte tables and the numeric vectors
// in the map formats (own, MAT, text). The first byte picks the reader. The load limit is
// lowered so a header cannot make a map reader allocate more than 16 MiB. Every failure must be
// one of the program's exceptions, and a table that loads must have left nothing half-read:
// the raw reader accepts exactly 256 bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/Exceptions.h"
#include "maps/BaseFloatMap.h"
#include "maps/MapFileFormat.h"
#include "processing/tone/ColorMapFile.h"
#include "streams/MemBlockStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1 << 20)) return 0;
  pixtrel::SetMapLoadLimit(16 << 20);
  const uint8_t reader = data[0] % 4;
  pixtrel::TMemBlockStream stream(data + 1, static_cast<int32_t>(size - 1));
  try {
    if (reader == 0) {
      pixtrel::ReadRawColorMap(stream);
      if (size - 1 != 256) std::abort();
    } else {
      const uint8_t formats[] = {pixtrel::kMapFormatOwn, pixtrel::kMapFormatMatlab, pixtrel::kMapFormatText};
      pixtrel::ReadNumericColorMap(stream, formats[reader - 1]);
    }
  } catch (const pixtrel::Exception&) {
    // bad input answered with the reader's message
  }
  return 0;
}
