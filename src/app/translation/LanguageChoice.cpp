#include "app/translation/LanguageChoice.h"

#include <algorithm>

#include "app/settings/ProgramSetup.h"
#include "app/translation/TranslationTools.h"

namespace pixtrel {

std::vector<TLanguageEntry> ListLanguages(const std::vector<std::string>& fileNames) {
  std::vector<TLanguageEntry> entries{{std::string(kBuiltInLanguage), std::string(kBuiltInLanguage)}};
  for (const std::string& file : fileNames) {
    const size_t dot = file.find('.');
    if (dot == std::string::npos || file.compare(dot, 4, ".lrs") != 0) continue;
    const std::string code = file.substr(0, dot);
    if (!IsValidLanguageCode(code)) continue;
    const bool known =
        std::any_of(entries.begin(), entries.end(), [&](const TLanguageEntry& e) { return e.code == code; });
    if (!known) entries.push_back({code, code});
  }
  std::sort(entries.begin(), entries.end(),
            [](const TLanguageEntry& a, const TLanguageEntry& b) { return a.name < b.name; });
  return entries;
}

int PreselectedLanguage(const std::vector<TLanguageEntry>& entries, const std::string& stored) {
  for (const std::string& wanted : {stored, std::string(kBuiltInLanguage)}) {
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].code == wanted) return static_cast<int>(i);
  }
  return entries.empty() ? -1 : 0;
}

TLanguageChoiceResult ChooseLanguage(TProgramSetup& setup, const std::string& code, const std::string& programFolder,
                                     const std::string& identifierFile) {
  TLanguageChoiceResult result;
  if (code == setup.ReadStringDef("Language", kBuiltInLanguage)) return result;
  setup.WriteString("Language", code);
  result.changed = true;
  const TLanguageLoadResult loaded = LoadLanguage(&setup, programFolder, identifierFile);
  result.restart_needed = loaded.activated;
  result.error_message = loaded.error_message;
  return result;
}

}  // namespace pixtrel
