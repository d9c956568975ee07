// Language and identifier files are outside input: the first bytes choose how the input is
// split into an identifier file and a language file; any error must be a clean exception.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/translation/ResourceStrings.h"
#include "app/translation/TranslationTools.h"
#include "base/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t split = size > 1 ? (data[0] * input.size()) / 255 : 0;
  const bool builtinIdentifiers = data[0] & 1;
  pixtrel::TTranslationManager manager;
  try {
    if (builtinIdentifiers)
      manager.ReadIdentifierFile(pixtrel::IdentifierFileText(), "Pixtrel.drc");
    else
      manager.ReadIdentifierFile(input.substr(0, split), "fuzz.drc");
    manager.ReadLanguageFile(builtinIdentifiers ? input : input.substr(split), "fuzz.lrs.txt");
    manager.DecodeTexts();
    std::string text;
    manager.ResourceString(manager.FirstId(), text);
    pixtrel::TranslateFormText(manager, {"TDerivedForm", "TBaseForm"}, "DerivedForm.windowTitle", "x");
  } catch (const pixtrel::Exception&) {
  }
  if (manager.Texts().size() > static_cast<size_t>(pixtrel::TTranslationManager::kMaxTexts) + size) __builtin_trap();
  return 0;
}
