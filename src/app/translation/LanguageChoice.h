#pragma once
// The choices of the language selector and what choosing one does.
#include <string>
#include <vector>

namespace pixtrel {

class TProgramSetup;

struct TLanguageEntry {
  std::string code;  // e.g. "0407_German"
  std::string name;  // shown in the list
};

// One entry per file name of the form "<code>.lrs*" (a language library or text file), plus
// the built-in "0409_English"; names that are not language codes are left out. Sorted by name.
std::vector<TLanguageEntry> ListLanguages(const std::vector<std::string>& fileNames);

// Index of the entry to preselect: the stored language, else English; -1 for an empty list.
int PreselectedLanguage(const std::vector<TLanguageEntry>& entries, const std::string& stored);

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
