// One language at a time: Pixtrel's built-in texts are English (no resource string and no string
// literal of its sources holds Russian), the shipped Russian language file replaces every
// resource string and names every command of the catalogue's menus, the messages the core
// raises in English reach the user translated, and until a language is chosen the system
// locale picks it.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/handlers/ImageDispatcher.h"
#include "app/settings/ProgramSetupIni.h"
#include "app/translation/LanguageChoice.h"
#include "app/translation/LanguageNames.h"
#include "app/translation/ResourceStrings.h"
#include "app/translation/TranslationTools.h"
#include "formats/png/PNGLoadQuestions.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

const std::filesystem::path kSourceRoot = std::filesystem::path(PIXTREL_TEST_DATA) / ".." / "..";
const std::filesystem::path kRussianFile = kSourceRoot / "data" / "0419_Russian.lrs.txt";

// Cyrillic letters (U+0400..U+04FF) are two UTF-8 bytes led by 0xD0..0xD3.
bool HasCyrillic(std::string_view text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]), next = static_cast<unsigned char>(text[i + 1]);
    if (lead >= 0xD0 && lead <= 0xD3 && next >= 0x80 && next <= 0xBF) return true;
  }
  return false;
}

struct TLiteral {
  int line;
  std::string text;
};

// The string literals of a C++ source with their lines: comments and character literals are
// skipped, raw strings read to their closing delimiter.
std::vector<TLiteral> StringLiterals(const std::string& source) {
  std::vector<TLiteral> literals;
  int line = 1;
  size_t i = 0;
  const auto skipTo = [&](std::string_view end) {
    const size_t found = source.find(end, i);
    const size_t stop = found == std::string::npos ? source.size() : found + end.size();
    for (; i < stop; ++i) line += source[i] == '\n';
  };
  while (i < source.size()) {
    const char c = source[i];
    const bool identifierBefore = i > 0 && (std::isalnum(static_cast<unsigned char>(source[i - 1])) != 0);
    if (source.compare(i, 2, "//") == 0) {
      skipTo("\n");
    } else if (source.compare(i, 2, "/*") == 0) {
      skipTo("*/");
    } else if (c == 'R' && i + 1 < source.size() && source[i + 1] == '"') {
      const size_t open = source.find('(', i);
      const std::string end = ")" + source.substr(i + 2, open - i - 2) + "\"";
      const int startLine = line;
      const size_t body = open + 1;
      i = body;
      skipTo(end);
      literals.push_back({startLine, source.substr(body, i - body - end.size())});
    } else if (c == '"' || (c == '\'' && !identifierBefore)) {  // 1'000 is a number
      const int startLine = line;
      std::string text;
      for (++i; i < source.size() && source[i] != c; ++i) {
        if (source[i] == '\\') text += source[i++];
        text += source[i];
      }
      ++i;
      if (c == '"') literals.push_back({startLine, text});
    } else {
      line += c == '\n';
      ++i;
    }
  }
  return literals;
}

TEST(BuiltInLanguage, NoResourceStringNorStringLiteralOutsideZelvikIsRussian) {
  EXPECT_FALSE(HasCyrillic(IdentifierFileText())) << IdentifierFileText();  // what pixtrel-cli identifiers writes
  std::vector<std::string> russian;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSourceRoot / "src")) {
    const std::filesystem::path& path = entry.path();
    if (path.extension() != ".cpp" && path.extension() != ".h") continue;
    if (path.lexically_relative(kSourceRoot / "src").string().starts_with("traytool/")) continue;  // Zelvik's own
    for (const TLiteral& literal : StringLiterals(testing::ReadFileText(path)))
      if (HasCyrillic(literal.text))
        russian.push_back(path.lexically_relative(kSourceRoot).string() + ":" + std::to_string(literal.line) + " \"" +
                          literal.text + "\"");
  }
  EXPECT_EQ(russian, std::vector<std::string>{});
}

TEST(BuiltInLanguage, TheLiteralScannerFindsWhatItLooksFor) {
  const std::vector<TLiteral> found = StringLiterals(
      "// \"comment\"\nint a = 1'000; char q = '\"';\n/* \"no\" */ f(\"one \\\"x\\\"\",\n R\"d(two \"(\")d\");");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].line, 3);
  EXPECT_EQ(found[0].text, "one \\\"x\\\"");
  EXPECT_EQ(found[1].line, 4);
  EXPECT_EQ(found[1].text, "two \"(\"");
  EXPECT_TRUE(HasCyrillic("Отмена"));
  EXPECT_FALSE(HasCyrillic("Ölfarbe 24 bit"));
}

class RussianLanguageTest : public ::testing::Test {
protected:
  void SetUp() override { ActivateTranslation(kRussianFile.string(), ""); }
  void TearDown() override { DeactivateTranslation(); }
};

TEST_F(RussianLanguageTest, ReplacesEveryResourceString) {
  const TTranslationManager* manager = TranslationManager();
  ASSERT_NE(manager, nullptr);
  for (int id = 0; id < static_cast<int>(TResId::Count); ++id) {
    const TResId resource = static_cast<TResId>(id);
    EXPECT_EQ(manager->Texts()[static_cast<size_t>(id)].second, TTranslationManager::ReplacedResource)
        << ResStringName(resource) << " has no translation";
    // Only what reads the same in both languages stays Latin.
    const std::string text = LoadResString(resource);
    EXPECT_TRUE(HasCyrillic(text) || text == "OK") << ResStringName(resource) << ": " << text;
  }
  // The Russian interface's own texts for these, as it has always shown them.
  EXPECT_EQ(LoadResString(TResId::SKnownImageFormats), "Известные форматы изображений");
  EXPECT_EQ(LoadResString(TResId::SUndo), "Отмена");
}

TEST_F(RussianLanguageTest, NamesEveryCommandOfTheOperationsMenu) {
  const TTranslationManager* manager = TranslationManager();
  for (const TCommandRow& row : OperationCatalogue()) {
    if (!row.menu.starts_with("Operations")) continue;  // the other menus are the main window's own
    std::string text;
    EXPECT_TRUE(manager->Lookup("TMainForm: Command_" + CliName(row) + ".text", text) && HasCyrillic(text))
        << row.caption << ": " << text;
  }
  std::string invert;
  ASSERT_TRUE(manager->Lookup("TMainForm: Command_invert.text", invert));
  EXPECT_EQ(invert, "Инвертировать");
}

TEST_F(RussianLanguageTest, MessagesTheCoreRaisesInEnglishAreShownTranslated) {
  const struct {
    std::string_view builtIn;
    const char* russian;
  } cases[] = {
      {kOperationNotForThisImage, "Операция не выполнена для этого типа изображения"},
      {kPNGMergeAlphaQuestion, "Слияние альфа-канал с фото?"},
      {kNotAvailableYet, "Пока недоступно"},
      {"Aligning...", "Выравнивание..."},  // the busy text of deskewing (OperationEditorsTest)
  };
  for (const auto& c : cases) EXPECT_EQ(TranslatedMessage(c.builtIn), c.russian) << c.builtIn;
  EXPECT_EQ(TranslatedMessage("Unsupported pixel format"), "Unsupported pixel format");  // no resource string
  DeactivateTranslation();
  for (const auto& c : cases) EXPECT_EQ(TranslatedMessage(c.builtIn), c.builtIn);
}

// Each language file names its language in that language (SLanguageName); a file that does not
// shows its code.
TEST(LanguageNames, TheSelectorListsLanguagesByTheirOwnNames) {
  testing::TempDir dir;
  std::filesystem::copy_file(kRussianFile, dir.File("0419_Russian.lrs.txt"));
  testing::WriteFileText(dir.File("0407_German.lrs.txt"),
                         "English\tDeutsch\tSLanguageName\nLoading\tLaden\tSLoading\n");
  testing::WriteFileText(dir.File("0C0A_Spanish.lrs.txt"), "Loading\tCargando\tSLoading\n");
  const auto entries = ListLanguages(FileNamesIn(dir.Path().string()), dir.Path().string() + "/");
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"0C0A_Spanish", "Deutsch", "English", "Русский"}));
  const struct {
    const char* locale;
    const char* code;
  } cases[] = {{"ru_RU.UTF-8", "0419_Russian"},
               {"ru", "0419_Russian"},
               {"es_AR", "0C0A_Spanish"},
               {"en_GB.UTF-8", "0409_English"},
               {"fr_FR", "0409_English"},
               {"C", "0409_English"},
               {"", "0409_English"}};
  for (const auto& c : cases) EXPECT_EQ(LanguageForLocale(entries, c.locale), c.code) << c.locale;
  EXPECT_EQ(entries[static_cast<size_t>(PreselectedLanguage(entries, "", "ru_UA"))].code, "0419_Russian");
  EXPECT_EQ(entries[static_cast<size_t>(PreselectedLanguage(entries, "", "pt_BR"))].code, "0409_English");
  EXPECT_EQ(entries[static_cast<size_t>(PreselectedLanguage(entries, "0407_German", "ru_UA"))].code, "0407_German");
  EXPECT_EQ(LanguageIsoCode("0419_Russian"), "ru");
}

// The first start follows the desktop's locale; a language once chosen, English included, wins
// over it, and following the locale never writes the setting.
TEST(LanguageAtStart, WithoutAStoredChoiceTheSystemLocalePicksTheLanguage) {
  testing::TempDir dir;
  std::filesystem::copy_file(kRussianFile, dir.File("0419_Russian.lrs.txt"));
  const std::string folder = dir.Path().string() + "/";
  const struct {
    const char* stored;  // nullptr: never chosen
    const char* locale;
    bool russian;
  } cases[] = {
      {nullptr, "ru_RU.UTF-8", true},         {nullptr, "de_DE.UTF-8", false},       {nullptr, "", false},
      {"0409_English", "ru_RU.UTF-8", false}, {"0419_Russian", "en_US.UTF-8", true},
  };
  for (const auto& c : cases) {
    TProgramSetupIni setup("/nonexistent/Pixtrel.ini");
    if (c.stored) setup.WriteString("Language", c.stored);
    const TLanguageLoadResult result = LoadLanguage(&setup, folder, "", c.locale);
    EXPECT_EQ(result.activated, c.russian) << c.locale;
    EXPECT_EQ(LoadResString(TResId::SLoading), c.russian ? "Загрузка" : "Loading") << c.locale;
    EXPECT_EQ(setup.ValueExists("Language"), c.stored != nullptr) << c.locale;
    DeactivateTranslation();
  }
}

}  // namespace
}  // namespace pixtrel
