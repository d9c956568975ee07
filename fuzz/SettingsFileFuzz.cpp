// Settings files are outside input: both stores parse any bytes, every read stays in bounds,
// and what they save parses back to the same values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/settings/ProgramSetupIni.h"
#include "app/settings/ProgramSetupRegistry.h"

namespace {
void ReadEverything(const pixtrel::TProgramSetup& setup, std::string_view name) {
  std::string text;
  int32_t number = 0;
  double value = 0;
  bool flag = false;
  char buffer[64];
  setup.ReadString(name, text);
  setup.ReadInteger(name, number);
  setup.ReadFloat(name, value);
  setup.ReadBool(name, flag);
  if (setup.ReadBinary(name, buffer, sizeof buffer) > static_cast<int32_t>(sizeof buffer)) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string_view name = size > 0 ? text.substr(0, data[0] % 8) : "";
  pixtrel::TProgramSetupIni ini("/nonexistent/fuzz.ini");
  ini.LoadFromText(text);
  ReadEverything(ini, name);
  ReadEverything(ini, "ImageGamma");
  pixtrel::TProgramSetupRegistry store("Software\\Fuzz", true);
  store.LoadFromText(text);
  ReadEverything(store, name);
  ReadEverything(store, "Language");
  // What the typed store writes must read back identically.
  const std::string saved = store.SaveToText();
  pixtrel::TProgramSetupRegistry again("Software\\Fuzz", true);
  again.LoadFromText(saved);
  if (again.SaveToText() != saved) __builtin_trap();
  return 0;
}
