// Feeds arbitrary text to the reader of pixtrel-cli's steps files. It either refuses the text
// with a usage error or gives steps whose parameters all have names (an unknown or empty
// operation name is refused later, where operations are looked up).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cli/ApplyArguments.h"
#include "cli/Commands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > pixtrel::cli::kMaxStepsFileBytes) return 0;
  try {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const pixtrel::cli::TApplyStep& step : pixtrel::cli::ParseStepsText(text)) {
      for (const auto& [name, value] : step.parameters)
        if (name.empty()) std::abort();
    }
  } catch (const pixtrel::cli::UsageError&) {
  }
  return 0;
}
