// Feeds arbitrary text to the reader of colours as people write them ("#RRGGBB", "#RGB",
// "r,g,b", colour names). A colour it reads lies in 0..0xFFFFFF and reads back the same from
// the "#RRGGBB" the program shows for it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "app/operations/catalogue/ColorText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const std::optional<int32_t> color =
      pixtrel::ParseColorText(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!color) return 0;
  if (*color < 0 || *color > 0xFFFFFF) std::abort();
  if (pixtrel::ParseColorText(pixtrel::ColorHexText(*color)) != color) std::abort();
  return 0;
}
