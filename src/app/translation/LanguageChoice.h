#pragma once
// The choices of the language selector and what choosing one does.
#include <string>
#include <string_view>
#include <vector>

namespace pixtrel {

class TProgramSetup;

struct TLanguageEntry {
  std::string code;  // e.g. "0407_German"
  std::string name;  // shown in the list: the language's own name ("Deutsch"), else the code
};

// The names of the files in Folder (not sorted); none when it cannot be read.
std::vector<std::string> FileNamesIn(const std::string& folder);

// One entry per file name of the form "<code>.lrs*" (a language library or text file), plus
// the built-in "0409_English"; names that are not language codes are left out. Sorted by name.
// With the folder the files lie in, each text file is asked for its language's own name (see
// LanguageNameInFile); without, or when it gives none, an entry shows its code.
std::vector<TLanguageEntry> ListLanguages(const std::vector<std::string>& fileNames, const std::string& folder = {});

// The language's own name as its language text file gives it: the translation of the resource
// string SLanguageName ("English" built in). Empty when the file has none or cannot be read.
std::string LanguageNameInFile(const std::string& path);

// Index of the entry to preselect: the stored language; without one the language of the system
// locale ("ru_RU.UTF-8") when listed; else English; -1 for an empty list.
int PreselectedLanguage(const std::vector<TLanguageEntry>& entries, const std::string& stored,
                        std::string_view systemLocale = {});

// The language code of the entry that speaks the system locale's language, or the built-in
// English when none does.
std::string LanguageForLocale(const std::vector<TLanguageEntry>& entries, std::string_view systemLocale);

struct TLanguageChoiceResult {
  bool changed = false;         // a different language was stored
  bool restart_needed = false;  // its translation became active: show the restart message
  std::string error_message;    // from loading it, to be shown when not empty
};

// Stores code as "Language" when it differs from the stored one (default "0409_English") and
// loads it without re-reading forms.
TLanguageChoiceResult ChooseLanguage(TProgramSetup& setup, const std::string& code, const std::string& programFolder,
                                     const std::string& identifierFile);

}  // namespace pixtrel
