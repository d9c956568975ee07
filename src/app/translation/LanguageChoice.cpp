/*
 * Builds the language selector's entries and applies a choice. FileNamesIn lists a folder and
 * ListLanguages turns those names into entries, reading text files through LanguageNameInFile to
 * get each language's own name. PreselectedLanguage uses LanguageForLocale to pick the initial
 * entry. ChooseLanguage stores a new code and loads that language.
 */
#include "app/translation/LanguageChoice.h"

#include <algorithm>
#include <filesystem>

#include "app/settings/ProgramSetup.h"
#include "app/settings/SettingsFile.h"
#include "app/translation/LanguageNames.h"
#include "app/translation/ResourceStrings.h"
#include "app/translation/TranslationTools.h"
#include "base/Exceptions.h"
#include "base/TextFormat.h"

namespace pixtrel {

std::vector<std::string> FileNamesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // The error_code overloads end the listing at the first error and return what was read, without
  // throwing.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    names.push_back(it->path().filename().string());
  return names;
}

std::string LanguageNameInFile(const std::string& path) {
  std::string text;
  // An unreadable file or one over the size limit gives no name.
  if (!ReadFileBounded(path, TTranslationManager::kMaxFileSize, text)) return {};
  const std::string_view key = ResStringName(TResId::SLanguageName);
  for (const std::string_view line : SplitLines(text)) {
    const std::vector<std::string_view> fields = SplitOn(line, '\t');
    // A line needs at least three tab-separated fields: field 1 is the translation, and any field
    // from 2 onward naming SLanguageName makes the line match.
    if (fields.size() < 3 || fields[1].empty() || std::find(fields.begin() + 2, fields.end(), key) == fields.end())
      continue;
    try {
      // The first matching line decides; if decoding it fails, the result is empty and no further
      // line is tried.
      return DecodeTranslation(fields[1], true);
    } catch (const Exception&) {
      return {};
    }
  }
  return {};
}

std::vector<TLanguageEntry> ListLanguages(const std::vector<std::string>& fileNames, const std::string& folder) {
  // The built-in entry comes first, so a file carrying the built-in code is skipped as already
  // known.
  std::vector<TLanguageEntry> entries{{std::string(kBuiltInLanguage), BuiltInResString(TResId::SLanguageName)}};
  for (const std::string& file : fileNames) {
    const size_t dot = file.find('.');
    // dot is the first dot, so both "0407_German.lrs" and "0407_German.lrs.txt" pass the
    // four-character ".lrs" check.
    if (dot == std::string::npos || file.compare(dot, 4, ".lrs") != 0) continue;
    const std::string code = file.substr(0, dot);
    if (!IsValidLanguageCode(code)) continue;
    const bool known =
        std::any_of(entries.begin(), entries.end(), [&](const TLanguageEntry& e) { return e.code == code; });
    // The first file for a code wins; if a library comes before the text file of the same code,
    // the entry shows the code.
    if (known) continue;
    const bool textFile = file.compare(dot, std::string::npos, ".lrs.txt") == 0;
    // folder is joined to the file name directly, so it must end with a separator.
    const std::string name = textFile && !folder.empty() ? LanguageNameInFile(folder + file) : std::string();
    entries.push_back({code, name.empty() ? code : name});
  }
  // Ordered by the shown name, byte by byte; std::sort leaves the order of equal names
  // unspecified.
  std::sort(entries.begin(), entries.end(),
            [](const TLanguageEntry& a, const TLanguageEntry& b) { return a.name < b.name; });
  return entries;
}

std::string LanguageForLocale(const std::vector<TLanguageEntry>& entries, std::string_view systemLocale) {
  // 0 means the locale's language is unknown; then no entry matches and English is returned.
  const uint16_t wanted = PrimaryLanguageOfLocale(systemLocale);
  for (const TLanguageEntry& entry : entries)
    if (wanted != 0 && PrimaryLanguageOfCode(entry.code) == wanted) return entry.code;
  return std::string(kBuiltInLanguage);
}

int PreselectedLanguage(const std::vector<TLanguageEntry>& entries, const std::string& stored,
                        std::string_view systemLocale) {
  const std::string fromLocale = LanguageForLocale(entries, systemLocale);
  // The stored code wins when listed; a stored code no longer listed falls back to the locale's
  // language, then to English.
  for (const std::string& wanted : {stored, fromLocale, std::string(kBuiltInLanguage)}) {
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].code == wanted) return static_cast<int>(i);
  }
  // Reached only when English is missing too, as in a list not built by ListLanguages.
  return entries.empty() ? -1 : 0;
}

TLanguageChoiceResult ChooseLanguage(TProgramSetup& setup, const std::string& code, const std::string& programFolder,
                                     const std::string& identifierFile) {
  TLanguageChoiceResult result;
  // Choosing the stored code, or the built-in default when nothing is stored, changes nothing and
  // loads nothing.
  if (code == setup.ReadStringDef("Language", kBuiltInLanguage)) return result;
  setup.WriteString("Language", code);
  result.changed = true;
  // A restart is needed only when the loaded translation became active.
  const TLanguageLoadResult loaded = LoadLanguage(&setup, programFolder, identifierFile);
  result.restart_needed = loaded.activated;
  result.error_message = loaded.error_message;
  return result;
}

}  // namespace pixtrel
