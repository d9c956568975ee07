// Hand-over requests come from another process: any bytes must decode to a complete request,
// a wish for more, or a refusal, and a complete request must encode back to the same bytes;
// the file names it carries are never empty.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/shell/HandOverMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  pixtrel::THandOverRequest request;
  if (pixtrel::DecodeHandOverRequest(bytes, request) == pixtrel::THandOverDecode::Complete) {
    if (request.text.size() > pixtrel::kMaxHandOverText) __builtin_trap();
    if (pixtrel::EncodeHandOverRequest(request) != bytes) __builtin_trap();
    // A file list never yields an empty name.
    if (const auto files = pixtrel::RequestedFiles(request))
      for (const std::string& file : *files)
        if (file.empty()) __builtin_trap();
  }
  pixtrel::DecodeHandOverAnswer(bytes);
  return 0;
}
