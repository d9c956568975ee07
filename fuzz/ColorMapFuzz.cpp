// Feeds arbitrary bytes to the colour-map readers: raw 256-byte tables and the numeric vectors
// in the map formats (own, MAT, text), and a table written out as text (the operation's
// "table" parameter). The first byte picks the reader. The load limit is
// lowered so a header cannot make a map reader allocate more than 16 MiB. Every failure must be
// one of the program's exceptions, and a table that loads must have left nothing half-read:
// the raw reader accepts exactly 256 bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/Exceptions.h"
#include "maps/BaseFloatMap.h"
#include "maps/MapFileFormat.h"
#include "processing/tone/ColorMapFile.h"
#include "processing/tone/MapTableText.h"
#include "streams/MemBlockStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1 << 20)) return 0;
  pixtrel::SetMapLoadLimit(16 << 20);
  const uint8_t reader = data[0] % 5;
  pixtrel::TMemBlockStream stream(data + 1, static_cast<int32_t>(size - 1));
  try {
    if (reader == 0) {
      pixtrel::ReadRawColorMap(stream);
      if (size - 1 != 256) std::abort();
    } else if (reader == 4) {
      // A table that reads must write back to text that reads to the same table.
      const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
      const pixtrel::TLut lut = pixtrel::ParseMapTable(text);
      if (pixtrel::ParseMapTable(pixtrel::MapTableText(lut)) != lut) std::abort();
    } else {
      const uint8_t formats[] = {pixtrel::kMapFormatOwn, pixtrel::kMapFormatMatlab, pixtrel::kMapFormatText};
      pixtrel::ReadNumericColorMap(stream, formats[reader - 1]);
    }
  } catch (const pixtrel::Exception&) {
    // bad input answered with the reader's message
  }
  return 0;
}
