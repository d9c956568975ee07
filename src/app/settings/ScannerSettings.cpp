/*
 * Reads and writes stored scanner names; a stored name is accepted only when it could be a single
 * line of text of bounded length, and the default source lives under "TWAINDefaultSource".
 */
#include "app/settings/ScannerSettings.h"

#include <algorithm>

#include "app/settings/ProgramSetup.h"

namespace pixtrel {

namespace {
constexpr size_t kMaxScannerNameLength = 1024;
}  // namespace

std::string ReadScannerName(const TProgramSetup& setup, const std::string& key) {
  const std::string value = setup.ReadStringDef(key, "");
  // The unsigned cast refuses only bytes below 0x20, so UTF-8 names still pass; a 1025-byte name
  // reads as empty.
  const bool plausible = value.size() <= kMaxScannerNameLength && std::none_of(value.begin(), value.end(), [](char c) {
                           return static_cast<unsigned char>(c) < 0x20;
                         });
  return plausible ? value : std::string();
}

std::string ReadDefaultScanner(const TProgramSetup& setup) { return ReadScannerName(setup, "TWAINDefaultSource"); }

void WriteDefaultScanner(TProgramSetup& setup, const std::string& name) {
  setup.WriteString("TWAINDefaultSource", name);
}

}  // namespace pixtrel
