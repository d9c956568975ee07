/*
 * Builds and installs the user-interface translation. A manager first reads the identifier file,
 * which assigns each resource-string name its identifier and built-in text, then the language
 * file, which replaces texts by key or adds form-property texts, and finally decodes character
 * codes; ActivateTranslation runs these steps on a fresh manager and only then makes it the
 * process-wide active one. Texts live in one vector whose index is identifier minus firstId_, with
 * names_ mapping keys to indexes and form keys appended past the resource range. LoadLanguage
 * chooses the language from settings or the system locale and reports failures in its result.
 */
#include "app/translation/TranslationTools.h"

#include <unistd.h>

#include "app/settings/ProgramSetup.h"
#include "app/settings/SettingsFile.h"
#include "app/translation/LanguageChoice.h"
#include "app/translation/ResourceStrings.h"
#include "base/Exceptions.h"
#include "base/QuotedFileText.h"
#include "base/TextFormat.h"
#include "base/Utf8.h"

namespace pixtrel {

namespace {

// Function-local static holding the active manager; replacing or resetting it destroys the old
// one, so a pointer from TranslationManager is valid only until the next activation or
// deactivation.
std::unique_ptr<TTranslationManager>& ActiveManager() {
  static std::unique_ptr<TTranslationManager> manager;
  return manager;
}

[[noreturn]] void RaiseReadError(const std::string& fileName, const std::string& message, std::string_view line) {
  throw Exception("Error reading \"" + fileName + "\": " + message + "\n" + QuoteFileText(line));
}

// Parsing into 64 bits lets out-of-range values be rejected here instead of wrapping.
int32_t ParseInteger(std::string_view text) {
  int64_t value = 0;
  if (!TryStrToInt(text, value) || value < INT32_MIN || value > INT32_MAX)
    throw Exception("'" + QuoteFileText(text) + "' is not a valid integer value");
  return static_cast<int32_t>(value);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

struct Definition {
  std::string name;
  int32_t id;
};

// Text of an identifier-file string line: tab, name, ",", tab, quoted text.
std::string_view StringLineText(std::string_view line) {
  // The comma must be followed by a tab, a quote and at least one more character; the last
  // character is dropped as the closing quote, so "\tSMsgOK,\t\"OK\"" gives "OK".
  const size_t comma = line.find(',');
  if (comma == std::string_view::npos || line.size() < comma + 4 || line[comma + 1] != '\t' || line[comma + 2] != '"')
    throw Exception("Invalid string line");
  return line.substr(comma + 3, line.size() - comma - 4);
}

// Turns "TMainForm" into "MainForm", the name a form uses for itself in property paths.
std::string StripLeadingT(const std::string& className) {
  return (!className.empty() && className[0] == 'T') ? className.substr(1) : className;
}

bool FileExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

}  // namespace

// Two passes: the first collects the "#define" lines before "BEGIN" (other lines are skipped), the
// second pairs each definition in order with the next line after "BEGIN". Earlier state is cleared
// first.
void TTranslationManager::ReadIdentifierFile(std::string_view text, const std::string& fileName) {
  names_.clear();
  texts_.clear();
  defaultCharset_ = 0;
  const std::vector<std::string_view> lines = SplitLines(text);
  size_t lineIndex = 0;
  std::vector<Definition> definitions;
  std::string_view current;
  try {
    for (; lineIndex < lines.size(); ++lineIndex) {
      current = lines[lineIndex];
      if (current == "BEGIN") break;
      if (!current.starts_with("#define ")) continue;
      const std::string_view rest = current.substr(8);
      // "#define SMsgOK 4105" splits at the first blank into name SMsgOK and number 4105.
      const size_t blank = rest.find(' ');
      if (blank == std::string_view::npos) throw Exception("Missing identifier");
      const int32_t id = ParseInteger(rest.substr(blank + 1));
      // Strictly ascending identifiers spanning fewer than kMaxTexts keep the vector bounded and
      // let the second pass fill it by appending.
      if (!definitions.empty() && id <= definitions.back().id) throw Exception("Identifiers not in ascending order");
      if (!definitions.empty() && int64_t{id} - definitions.front().id >= kMaxTexts)
        throw Exception("Too many identifiers");
      definitions.push_back({std::string(rest.substr(0, blank)), id});
    }
    // With no definitions the manager stays empty and every ResourceString call fails.
    if (definitions.empty()) return;
    firstId_ = definitions.front().id;
    for (const Definition& definition : definitions) {
      // Gaps in the numbering are padded with empty texts so that index still equals id minus
      // firstId_; ids 4096 and 4098 leave an empty slot at index 1.
      while (firstId_ + static_cast<int64_t>(texts_.size()) < definition.id)
        texts_.emplace_back(std::string(), FromIdentifierFile);
      // String lines are matched to definitions by position, not by their names; without "BEGIN"
      // the loop above ran to the end, so the first definition already raises "Unexpected end of
      // file".
      ++lineIndex;
      // current is set before the check so the error quotes the offending line, or nothing at end
      // of file.
      current = lineIndex < lines.size() ? lines[lineIndex] : std::string_view();
      if (lineIndex >= lines.size()) throw Exception("Unexpected end of file");
      names_[definition.name] = static_cast<int64_t>(texts_.size());
      texts_.emplace_back(std::string(StringLineText(current)), FromIdentifierFile);
    }
  } catch (const Exception& error) {
    // Every error, including ParseInteger's, gains the file name and the line; the half-filled
    // manager is discarded by ActivateTranslation.
    RaiseReadError(fileName, error.Message(), current);
  }
}

// The flag records where a text came from so DecodeTexts can choose its decoding: a resource text
// becomes ReplacedResource, an added form text keeps AddedFormText.
void TTranslationManager::ApplyText(const std::string& key, const std::string& text) {
  const auto found = names_.find(key);
  if (found != names_.end()) {
    auto& entry = texts_[static_cast<size_t>(found->second)];
    entry.first = text;
    if (entry.second != AddedFormText) entry.second = ReplacedResource;
    return;
  }
  // An unknown key is appended after the resource range as a form text.
  names_[key] = static_cast<int64_t>(texts_.size());
  texts_.emplace_back(text, AddedFormText);
}

// Each line is original text, tab, translation, tab, then one or more tab-separated keys; a line
// with a single tab is accepted only as "DefaultCharset<tab>number".
void TTranslationManager::ReadLanguageFile(std::string_view text, const std::string& fileName) {
  const std::vector<std::string_view> lines = SplitLines(text);
  for (size_t number = 1; number <= lines.size(); ++number) {
    const std::string_view line = lines[number - 1];
    if (line.empty()) continue;
    try {
      const size_t tab = line.find('\t');
      const std::string_view original = line.substr(0, tab);
      // A line without any tab leaves rest empty, so it fails below as a missing string ID.
      const std::string_view rest = tab == std::string_view::npos ? "" : line.substr(tab + 1);
      const size_t secondTab = rest.find('\t');
      if (secondTab == std::string_view::npos) {
        if (tab == std::string_view::npos || original != "DefaultCharset")
          throw Exception("Missing string ID: " + std::string(rest) + " (line " +
                          IntToStr(static_cast<int64_t>(number)) + ")");
        defaultCharset_ = ParseInteger(rest);
        continue;
      }
      const std::string translation(rest.substr(0, secondTab));
      std::string_view keys = rest.substr(secondTab + 1);
      for (;;) {
        const size_t next = keys.find('\t');
        const std::string key(keys.substr(0, next));
        if (!key.empty()) {
          // An empty translation stores the original text only under form-property keys (those
          // with ':'), so "Open\t\tTMainForm: OpenButton.Caption" stores "Open" while resource
          // names keep their identifier-file text.
          if (!translation.empty())
            ApplyText(key, translation);
          else if (key.find(':') != std::string::npos)
            ApplyText(key, std::string(original));
        }
        // Empty keys between consecutive tabs are skipped.
        if (next == std::string_view::npos) break;
        keys.remove_prefix(next + 1);
      }
    } catch (const Exception& error) {
      RaiseReadError(fileName, error.Message(), line);
    }
  }
}

// Runs once after the language file; identifier-file texts stay as written, replaced resource
// strings also get backslash escapes, and form texts get character codes only.
void TTranslationManager::DecodeTexts() {
  for (auto& [text, flag] : texts_) {
    if (flag == FromIdentifierFile) continue;
    text = DecodeTranslation(text, flag == ReplacedResource);
  }
}

bool TTranslationManager::Lookup(std::string_view key, std::string& text) const {
  const auto found = names_.find(key);
  if (found == names_.end()) return false;
  text = texts_[static_cast<size_t>(found->second)].first;
  return true;
}

bool TTranslationManager::ResourceString(int id, std::string& text) const {
  // Computed in 64 bits so id minus firstId_ cannot overflow.
  const int64_t index = int64_t{id} - firstId_;
  if (index < 0 || index >= static_cast<int64_t>(texts_.size())) return false;
  text = texts_[static_cast<size_t>(index)].first;
  return true;
}

std::string DecodeTranslation(std::string_view text, bool withBackslashes) {
  std::string decoded(text);
  try {
    // Character codes, scanned from the end so that a produced "#" is never read again.
    for (size_t hash = decoded.rfind('#'); hash != std::string::npos;
         hash = hash == 0 ? std::string::npos : decoded.rfind('#', hash - 1)) {
      // Every '#' must begin a code; "A#066C" becomes "ABC", while "#6" or a trailing '#' raises.
      // Three digits bound codes to 0..999.
      if (hash + 3 >= decoded.size() || !IsDigit(decoded[hash + 1]) || !IsDigit(decoded[hash + 2]) ||
          !IsDigit(decoded[hash + 3]))
        throw Exception("'#' is not followed by a three-digit character code");
      const uint32_t code = static_cast<uint32_t>((decoded[hash + 1] - '0') * 100 + (decoded[hash + 2] - '0') * 10 +
                                                  (decoded[hash + 3] - '0'));
      std::string character;
      AppendUtf8(character, code);
      // The four characters are replaced by the code's UTF-8 bytes; the text after hash is already
      // decoded, so the new bytes are never scanned.
      decoded.replace(hash, 4, character);
    }
  } catch (const Exception& error) {
    // The message quotes the text as it was before decoding.
    throw Exception("Error decoding \"" + std::string(text) + "\"\n" + error.Message());
  }
  if (!withBackslashes) return decoded;
  std::string out;
  out.reserve(decoded.size());
  for (size_t i = 0; i < decoded.size(); ++i) {
    // Escapes are handled after character codes, so "#092n" first becomes a backslash and 'n' and
    // then a newline; a backslash ending the text is kept as it is.
    if (decoded[i] == '\\' && i + 1 < decoded.size()) {
      const char next = decoded[++i];
      // Any other escaped character stands for itself, so a doubled backslash gives one.
      out += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
    } else {
      out += decoded[i];
    }
  }
  return out;
}

const TTranslationManager* TranslationManager() { return ActiveManager().get(); }

// The manager is built aside; a throw from any step leaves the previous active translation in
// place.
void ActivateTranslation(const std::string& languageFile, const std::string& identifierFile) {
  auto manager = std::make_unique<TTranslationManager>();
  std::string identifiers;
  // A missing or empty identifier-file path falls back to the built-in table's text, named
  // "Pixtrel.drc" in errors.
  if (!identifierFile.empty() && FileExists(identifierFile)) {
    if (!ReadFileBounded(identifierFile, TTranslationManager::kMaxFileSize, identifiers))
      RaiseReadError(identifierFile, "File cannot be read", "");
    manager->ReadIdentifierFile(identifiers, identifierFile);
  } else {
    manager->ReadIdentifierFile(IdentifierFileText(), "Pixtrel.drc");
  }
  std::string language;
  if (!ReadFileBounded(languageFile, TTranslationManager::kMaxFileSize, language))
    RaiseReadError(languageFile, "File cannot be read", "");
  manager->ReadLanguageFile(language, languageFile);
  // Decoding after all replacements decodes each text exactly once.
  manager->DecodeTexts();
  ActiveManager() = std::move(manager);
}

void DeactivateTranslation() { ActiveManager().reset(); }

std::string TranslateFormText(const TTranslationManager& manager, const std::vector<std::string>& classChain,
                              std::string_view path, const std::string& text) {
  // Without a class chain there is nothing to look up under.
  if (classChain.empty()) return text;
  const size_t dot = path.find('.');
  const std::string_view firstPart = path.substr(0, dot);
  // The form's own name is rewritten per ancestor only when the path starts with it: chain
  // {"TMainForm","TBaseForm"} and "MainForm.Caption" try "TMainForm: MainForm.Caption" then
  // "TBaseForm: BaseForm.Caption", while "OpenButton.Caption" is tried unchanged under each class.
  const bool namesForm = firstPart == StripLeadingT(classChain.front());
  // afterFirst keeps its leading dot; a path without a dot is just the class name.
  const std::string_view afterFirst = dot == std::string_view::npos ? "" : path.substr(dot);
  std::string translated;
  for (const std::string& className : classChain) {
    const std::string stepPath = namesForm ? StripLeadingT(className) + std::string(afterFirst) : std::string(path);
    // The most derived class with an entry wins.
    if (manager.Lookup(className + ": " + stepPath, translated)) return translated;
  }
  return text;
}

bool IsValidLanguageCode(std::string_view code) {
  // Lengths 6 to 69 are four hex digits, '_' and a name of 1 to 64 bytes; bytes of 128 and above
  // pass.
  if (code.size() < 6 || code.size() > 69 || code[4] != '_') return false;
  for (size_t i = 0; i < 4; ++i)
    if (!IsHexDigit(code[i])) return false;
  for (char c : code.substr(5)) {
    // Without '/', '\\' or '.', the code appended to programFolder names a file directly in that
    // folder.
    if (c == '/' || c == '\\' || c == '.' || static_cast<unsigned char>(c) < 32 || c == 127) return false;
  }
  return true;
}

TLanguageLoadResult LoadLanguage(TProgramSetup* setup, const std::string& programFolder,
                                 const std::string& identifierFile, std::string_view systemLocale) {
  if (!setup) throw Exception(LoadResString(TResId::SSetupNotAssigned));
  TLanguageLoadResult result;
  // Only a stored setting counts as chosen; otherwise the locale decides among the language files
  // found in the folder.
  const bool chosen = setup->ValueExists("Language");
  std::string code = chosen ? setup->ReadStringDef("Language", kBuiltInLanguage)
                            : LanguageForLocale(ListLanguages(FileNamesIn(programFolder)), systemLocale);
  if (!IsValidLanguageCode(code)) code = kBuiltInLanguage;
  // The built-in language needs no file: not activated, no error.
  if (code == kBuiltInLanguage) return result;
  // "0419_Russian" gives "<folder>0419_Russian.lrs", and the text file adds ".txt".
  const std::string base = programFolder + code + ".lrs";
  try {
    // The text file is preferred; when neither file exists the result carries no error.
    if (FileExists(base + ".txt")) {
      ActivateTranslation(base + ".txt", identifierFile);
      result.activated = true;
      result.code = code;
    } else if (FileExists(base)) {
      // A resource library would be code run inside this process; only text files are loaded.
      result.error_message =
          LoadResString(TResId::SLanguageLoadError) + "language libraries are not supported; use a language text file";
    }
  } catch (const Exception& error) {
    // An activation error is reported only when the ".lrs" file also exists.
    if (FileExists(base)) result.error_message = LoadResString(TResId::SLanguageLoadError) + error.Message();
  }
  // Only a stored choice is reset; a locale-picked language that failed is simply picked again
  // next time.
  if (!result.activated && chosen) setup->WriteString("Language", kBuiltInLanguage);
  return result;
}

}  // namespace pixtrel
