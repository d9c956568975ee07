// Fuzzes Zelvik's RTF reader (plain C++, no Qt): any input either reads or raises ERtfError, and
// whatever reads can be written and read back.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelvik::rtf;
  try {
    const RtfDocument document = ReadRtf(std::string_view(reinterpret_cast<const char*>(data), size));
    const RtfDocument again = ReadRtf(WriteRtf(document));
    if (PlainText(again) != PlainText(document)) __builtin_trap();
  } catch (const ERtfError&) {
  }
  return 0;
}
