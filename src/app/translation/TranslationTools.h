#pragma once
// Translation of the user interface from a language text file. The identifier file lists the
// program's resource strings by name and identifier; the language file replaces them by name
// and adds form-property texts under keys "<class>: <component>.<property>".
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pixtrel {

class TProgramSetup;

class TTranslationManager {
public:
  enum TextFlag : int { FromIdentifierFile = 0, ReplacedResource = 1, AddedFormText = 2 };

  // Bounds on what an identifier file may describe, so a hostile file cannot make us allocate
  // without limit: resource identifiers are 16-bit.
  static constexpr int64_t kMaxTexts = 65536;
  static constexpr size_t kMaxFileSize = 16 << 20;

  // Parses the identifier file text; errors raise "Error reading "<file>": <message>\n<line>".
  void ReadIdentifierFile(std::string_view text, const std::string& fileName);
  // Applies the language text file; same error form.
  void ReadLanguageFile(std::string_view text, const std::string& fileName);
  // Turns "#ddd" codes (and for resource strings backslash escapes) into characters.
  void DecodeTexts();

  // The text stored for a key (resource-string name or form-property key).
  bool Lookup(std::string_view key, std::string& text) const;
  // The text of resource identifier id, when the identifier file defined it.
  bool ResourceString(int id, std::string& text) const;

  int32_t FirstId() const { return firstId_; }
  int32_t DefaultCharset() const { return defaultCharset_; }
  const std::vector<std::pair<std::string, int>>& Texts() const { return texts_; }

private:
  void ApplyText(const std::string& key, const std::string& text);

  std::map<std::string, int64_t, std::less<>> names_;
  std::vector<std::pair<std::string, int>> texts_;
  int32_t firstId_ = 0;
  int32_t defaultCharset_ = 0;
};

// The active translation, or null.
const TTranslationManager* TranslationManager();

// Reads the identifier file (the built-in table's text when identifier_file is empty or
// missing) and the language file, and makes the result the active translation. Any error
// leaves the previous state and raises.
void ActivateTranslation(const std::string& languageFile, const std::string& identifierFile);
// Ends the active translation (tests and language changes).
void DeactivateTranslation();

// Decodes "#ddd" character codes (Unicode code points, written as UTF-8) and, when
// with_backslashes, the escapes "\n", "\r", "\t" and "\<c>" = c. Raises "Error decoding ...".
std::string DecodeTranslation(std::string_view text, bool withBackslashes);

// Lookup of a form's property text. class_chain is the form's class and its ancestors up to
// the last one that is still a form class; path is "<component>.<property>", where the form
// itself is named by its class name without the leading "T" (replaced by each ancestor's name
// in turn). Returns the translation, or text when no class has an entry.
std::string TranslateFormText(const TTranslationManager& manager, const std::vector<std::string>& classChain,
                              std::string_view path, const std::string& text);

// "0409_English": four hexadecimal digits, "_", and a name of 1-64 bytes holding no path
// separator, dot or control character. Anything else is treated as an absent setting.
bool IsValidLanguageCode(std::string_view code);
constexpr std::string_view kBuiltInLanguage = "0409_English";

struct TLanguageLoadResult {
  bool activated = false;
  std::string code;           // the language activated
  std::string error_message;  // to be shown to the user when not empty
};

// Reads "Language" from setup and activates it from program_folder (ending in "/"). Until a
// language has been chosen (no "Language" stored) the language of SystemLocale ("ru_RU.UTF-8")
// is used when the folder holds a language file for it. Language resource libraries (".lrs"
// without ".txt") are never loaded as code: they give the load error. When the stored language
// fails, "Language" is reset to "0409_English". Raises "Setup not assigned" without setup.
TLanguageLoadResult LoadLanguage(TProgramSetup* setup, const std::string& programFolder,
                                 const std::string& identifierFile, std::string_view systemLocale = {});

}  // namespace pixtrel
