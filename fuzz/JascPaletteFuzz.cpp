// Feeds arbitrary text to the JASC palette reader. Every failure must be one of the program's
// exceptions, and a palette that reads must write back to text that reads to the same palette.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/Exceptions.h"
#include "formats/palette/JascPalette.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 16)) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const pixtrel::TPalette palette = pixtrel::ParseJascPalette(text);
    if (pixtrel::ParseJascPalette(pixtrel::JascPaletteText(palette)) != palette) std::abort();
  } catch (const pixtrel::Exception&) {
  }
  return 0;
}
