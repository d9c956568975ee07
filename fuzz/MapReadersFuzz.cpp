// Feeds arbitrary bytes to the map readers: the own MAP format (as from a file and as a map
// window's paste from the clipboard), the MAT subset and the text format. The first byte picks the reader. The
// load limit is lowered so a header cannot make the reader allocate more than 16 MiB. Every
// failure must be one of the program's exceptions; a read map must have the size it claims.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "app/document/MapClipboard.h"
#include "base/Exceptions.h"
#include "maps/ComplexMap.h"
#include "maps/FloatMap.h"
#include "maps/MapFile.h"
#include "maps/MapFileFormat.h"
#include "streams/MemBlockStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1 << 20)) return 0;
  pixtrel::SetMapLoadLimit(16 << 20);
  const uint8_t reader = data[0] % 4;
  const std::span<const uint8_t> bytes(data + 1, size - 1);
  try {
    pixtrel::TComplexMap map;
    if (reader == 0) {
      pixtrel::DecodeMapClipboard(bytes.data(), bytes.size(), map);
    } else {
      pixtrel::TMemBlockStream stream(bytes.data(), static_cast<int32_t>(bytes.size()));
      if (reader == 3) {
        pixtrel::TFloatMap floats;
        floats.SetFileFormat(pixtrel::kMapFormatText);
        floats.LoadFromStream(stream);
        if (int64_t{floats.Width()} * floats.Height() != floats.Count()) std::abort();
        return 0;
      }
      map.SetFileFormat(reader == 1 ? pixtrel::kMapFormatOwn : pixtrel::kMapFormatMatlab);
      map.LoadFromStream(stream);
    }
    if (int64_t{map.Width()} * map.Height() != map.Count()) std::abort();
    if (map.Count() > 0 && map.Elements() == nullptr) std::abort();
  } catch (const pixtrel::Exception&) {
    // bad input answered with the reader's message
  }
  return 0;
}
