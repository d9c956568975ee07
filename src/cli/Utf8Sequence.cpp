/*
 * Picks a length of 1 to 4 from the lead byte (0xC0, 0xC1 and 0xF5 up give none), then needs that
 * many bytes within text, each trailing one 10xxxxxx; otherwise 0.
 */
#include "cli/Utf8Sequence.h"

#include <cstdint>

namespace pixtrel::cli {

size_t Utf8SequenceLength(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t lead = byte(i);
  size_t length = 0;
  if (lead < 0x80)
    length = 1;
  else if (lead >= 0xC2 && lead < 0xE0)
    length = 2;
  else if (lead >= 0xE0 && lead < 0xF0)
    length = 3;
  else if (lead >= 0xF0 && lead < 0xF5)
    length = 4;
  if (length == 0 || i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  return length;
}

}  // namespace pixtrel::cli
