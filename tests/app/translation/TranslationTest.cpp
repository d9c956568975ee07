// Reading the identifier and language files, decoding escapes, looking up form texts through
// ancestor classes, and choosing the language at start-up.
#include <gtest/gtest.h>

#include <fstream>

#include "app/settings/ProgramSetupIni.h"
#include "app/translation/LanguageChoice.h"
#include "app/translation/ResourceStrings.h"
#include "app/translation/TranslationTools.h"
#include "base/Exceptions.h"
#include "support/ErrorMessage.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::TempDir;

// Defines give names their ids in ascending order, then BEGIN/END lines pair a name, a comma and a
// quoted text. The outer quotes are removed and inner ones kept. Ids 100, 103 and 104 leave 101
// and 102 as a gap.
constexpr const char* kIdentifiers =
    "/* header */\n"
    "#define Main_SOpen 100\n"
    "#define Main_SSave 103\n"
    "#define Main_SClose 104\n"
    "BEGIN\n"
    "\tMain_SOpen,\t\"Open\"\n"
    "\tMain_SSave,\t\"Save \"as\"\"\n"
    "\tMain_SClose,\t\"Close\"\n"
    "END\n";

// Builds a manager in loading order: identifiers first, so that language lines can name them, then
// the language file, then DecodeTexts for the escapes. Error messages quote the file names given
// here.
TTranslationManager ManagerWith(const std::string& language) {
  TTranslationManager manager;
  manager.ReadIdentifierFile(kIdentifiers, "Pixtrel.drc");
  manager.ReadLanguageFile(language, "0407_German.lrs.txt");
  manager.DecodeTexts();
  return manager;
}

// Fails the current test, naming the id, when the id is outside the table; the text is returned
// either way.
std::string ResourceText(const TTranslationManager& manager, int id) {
  std::string text;
  EXPECT_TRUE(manager.ResourceString(id, text)) << id;
  return text;
}

TEST(IdentifierFile, GapsBecomeEmptyEntriesAndTextsLoseTheirQuotes) {
  TTranslationManager manager;
  manager.ReadIdentifierFile(kIdentifiers, "Pixtrel.drc");
  // Entries are indexed from the first id, so ids 100 to 104 make five entries, and the ids 99 and
  // 105 fall outside.
  EXPECT_EQ(manager.FirstId(), 100);
  ASSERT_EQ(manager.Texts().size(), 5u);
  EXPECT_EQ(ResourceText(manager, 100), "Open");
  EXPECT_EQ(ResourceText(manager, 101), "");
  EXPECT_EQ(ResourceText(manager, 102), "");
  EXPECT_EQ(ResourceText(manager, 103), "Save \"as\"");
  EXPECT_EQ(ResourceText(manager, 104), "Close");
  std::string unused;
  EXPECT_FALSE(manager.ResourceString(99, unused));
  EXPECT_FALSE(manager.ResourceString(105, unused));
}

TEST(IdentifierFile, MalformedFilesRaiseWithFileAndLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"#define A 5\n#define B 3\nBEGIN\n", "Error reading \"x.drc\": Identifiers not in ascending order\n#define B 3"},
      {"#define A 1\n#define B 70000\nBEGIN\n", "Error reading \"x.drc\": Too many identifiers\n#define B 70000"},
      {"#define A 1x\n", "Error reading \"x.drc\": '1x' is not a valid integer value\n#define A 1x"},
      {"#define A 1\nBEGIN\n", "Error reading \"x.drc\": Unexpected end of file\n"},
      {"#define A 1\nBEGIN\nA \"x\"\n", "Error reading \"x.drc\": Invalid string line\nA \"x\""},
  };
  for (const auto& c : cases) {
    TTranslationManager manager;
    EXPECT_EQ(testing::MessageOf([&] { manager.ReadIdentifierFile(c.text, "x.drc"); }), c.message) << c.text;
  }
}

TEST(LanguageFile, TranslatesResourceStringsAndAddsFormTexts) {
  // Lines are tab-separated: original, translation, identifier, and an optional form key. The
  // blank line is skipped. "DefaultCharset" is read as a two-field setting, although other
  // two-field lines fail, as the next test shows.
  const auto manager = ManagerWith(
      "Open\tÖffnen\tMain_SOpen\n"
      "\n"
      "Close\t\tMain_SClose\tTMainForm: FileCloseItem.text\n"
      "Save\tSpeichern\\nals\tMain_SSave\tTMainForm: FileSaveItem.text\n"
      "Umlaut\tGr#246#223e\tTMainForm: SizeLabel.text\n"
      "DefaultCharset\t204\n");
  EXPECT_EQ(ResourceText(manager, 100), "Öffnen");
  // An empty translation keeps resource strings and gives form keys the original text.
  EXPECT_EQ(ResourceText(manager, 104), "Close");
  std::string text;
  ASSERT_TRUE(manager.Lookup("TMainForm: FileCloseItem.text", text));
  EXPECT_EQ(text, "Close");
  // "\n" is a line break in resource strings only; form texts keep the backslash.
  EXPECT_EQ(ResourceText(manager, 103), "Speichern\nals");
  ASSERT_TRUE(manager.Lookup("TMainForm: FileSaveItem.text", text));
  EXPECT_EQ(text, "Speichern\\nals");
  ASSERT_TRUE(manager.Lookup("TMainForm: SizeLabel.text", text));
  EXPECT_EQ(text, "Größe");
  EXPECT_EQ(manager.DefaultCharset(), 204);
}

TEST(LanguageFile, ErrorsNameTheLine) {
  // The line number counts from 1, and the quoted line shows its tab as a code. A bad escape
  // instead names the encoded text it came from.
  EXPECT_EQ(testing::MessageOf([] { ManagerWith("Open\tÖffnen\tMain_SOpen\nOnly\ttwo fields\n"); }),
            "Error reading \"0407_German.lrs.txt\": Missing string ID: two fields (line 2)\n"
            "Only\\x09two fields");  // the line as quoted: its tab shown as a code
  EXPECT_EQ(testing::MessageOf([] { ManagerWith("Open\t#24x\tMain_SOpen\n"); }),
            "Error decoding \"#24x\"\n'#' is not followed by a three-digit character code");
}

TEST(Decoding, CharacterCodesAndBackslashes) {
  // "#" with three decimal digits is one character code: 065 and 066 give "AB".
  EXPECT_EQ(DecodeTranslation("#065#066", false), "AB");
  EXPECT_EQ(DecodeTranslation("#246", false), "ö");
  // With backslash decoding on, "\t" and "\\" are replaced, and a lone backslash at the end stays
  // as it is.
  EXPECT_EQ(DecodeTranslation("a\\tb\\\\c\\", true), "a\tb\\c\\");
  EXPECT_EQ(DecodeTranslation("#035065", false), "#065");  // a produced "#" is not read again
  // A "#" without three digits after it throws.
  EXPECT_THROW(DecodeTranslation("ends with #", false), Exception);
}

TEST(FormTexts, AncestorEntriesServeDerivedForms) {
  const auto manager = ManagerWith(
      "Base\tBasis\tTBaseForm: BaseForm.windowTitle\n"
      "OK\tJa\tTBaseForm: OkButton.text\n"
      "Own\tEigen\tTDerivedForm: OkButton.toolTip\n");
  const std::vector<std::string> chain = {"TDerivedForm", "TBaseForm"};
  EXPECT_EQ(TranslateFormText(manager, chain, "DerivedForm.windowTitle", "Base"), "Basis");
  EXPECT_EQ(TranslateFormText(manager, chain, "OkButton.text", "OK"), "Ja");
  EXPECT_EQ(TranslateFormText(manager, chain, "OkButton.toolTip", "x"), "Eigen");
  EXPECT_EQ(TranslateFormText(manager, chain, "Other.text", "same"), "same");
  EXPECT_EQ(TranslateFormText(manager, {"TBaseForm"}, "OkButton.toolTip", "x"), "x");
}

TEST(LanguageCode, OnlyCodesThatCannotLeaveTheProgramFolder) {
  // Valid codes have four characters before "_" and a name; Cyrillic names pass. A wrong digit, a
  // slash, "..", a newline, a dot or an empty name each fail.
  for (const char* good : {"0409_English", "0407_German", "0419_Русский"})
    EXPECT_TRUE(IsValidLanguageCode(good)) << good;
  for (const char* bad :
       {"", "0409", "0409_", "04G9_English", "0409_../../etc", "0409_a/b", "0409_a\nb", "0409_English.lrs"})
    EXPECT_FALSE(IsValidLanguageCode(bad)) << bad;
}

// Each test gets a fresh folder and a setup aimed at a path that does not exist; TearDown
// deactivates any translation so that the global manager does not carry into the next test.
class LoadLanguageTest : public ::testing::Test {
protected:
  void TearDown() override { DeactivateTranslation(); }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_.File(name), std::ios::binary) << text;
  }
  TempDir dir_;
  TProgramSetupIni setup_{"/nonexistent/Pixtrel.ini"};
  // Declared after dir_ because members are initialised in declaration order; the trailing slash
  // makes it a prefix for file names.
  std::string folder_ = dir_.Path().string() + "/";
};

// Only SLoading is translated, so SLoadPlugins falls back to its built-in English text, and a
// successful load keeps the stored code.
TEST_F(LoadLanguageTest, TextFileActivatesAndRoutesResourceStrings) {
  Write("0407_German.lrs.txt", "Loading\tLaden\tSLoading\n");
  setup_.WriteString("Language", "0407_German");
  const auto result = LoadLanguage(&setup_, folder_, "");
  EXPECT_TRUE(result.activated);
  EXPECT_EQ(result.error_message, "");
  EXPECT_EQ(LoadResString(TResId::SLoading), "Laden");
  EXPECT_EQ(LoadResString(TResId::SLoadPlugins), "Load plug-ins");
  EXPECT_EQ(setup_.ReadStringValue("Language"), "0407_German");
}

TEST_F(LoadLanguageTest, FailuresResetTheSetting) {
  const struct {
    const char* code;
    const char* library;  // ".lrs" content, or null
    const char* text;     // ".lrs.txt" content, or null
    const char* shown;    // start of the message shown, "" for none
  } cases[] = {
      {"0407_German", "MZ\x90", nullptr, "Error loading language file: "},
      {"0407_German", "MZ\x90", "x\ty\n", "Error loading language file: Error reading \""},
      {"0407_German", nullptr, "x\ty\n", ""},
      {"0408_Greek", nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    // The previous row's files are removed first, since three rows share the German code.
    std::filesystem::remove(dir_.File(std::string(c.code) + ".lrs"));
    std::filesystem::remove(dir_.File(std::string(c.code) + ".lrs.txt"));
    if (c.library) Write(std::string(c.code) + ".lrs", c.library);
    if (c.text) Write(std::string(c.code) + ".lrs.txt", c.text);
    setup_.WriteString("Language", c.code);
    const auto result = LoadLanguage(&setup_, folder_, "");
    EXPECT_FALSE(result.activated) << c.code;
    EXPECT_EQ(TranslationManager(), nullptr);
    EXPECT_EQ(result.error_message.substr(0, std::string(c.shown).size()), c.shown);
    EXPECT_EQ(result.error_message.empty(), std::string(c.shown).empty());
    // After any failure the stored choice falls back to English and no manager stays active.
    EXPECT_EQ(setup_.ReadStringValue("Language"), "0409_English");
  }
}

TEST_F(LoadLanguageTest, InvalidCodeCountsAsAbsentAndNoSetupRaises) {
  // A stored value that walks out of its folder name is never used as a path.
  std::filesystem::create_directory(dir_.File("0409_x"));
  Write("0407_German.lrs.txt", "Loading\tLaden\tSLoading\n");
  setup_.WriteString("Language", "0409_x/../0407_German");
  EXPECT_FALSE(LoadLanguage(&setup_, folder_, "").activated);
  EXPECT_EQ(TranslationManager(), nullptr);
  EXPECT_EQ(testing::MessageOf([&] { LoadLanguage(nullptr, folder_, ""); }), "Setup not assigned");
}

TEST(LanguageList, CodesFromFileNamesSortedWithEnglish) {
  const auto entries = ListLanguages(
      {"0419_Russian.lrs", "0407_German.lrs.txt", "0407_German.lrs", "notes.txt", "0409_x.y.lrs.txt", "bad_code.lrs"});
  std::vector<std::string> codes;
  for (const auto& e : entries) codes.push_back(e.code);
  // "0409_x.y.lrs.txt" names no loadable language: "0409_x.lrs.txt" is what would be read.
  // Without their folder the files are not asked for names: they show (and sort by) their codes.
  EXPECT_EQ(codes, (std::vector<std::string>{"0407_German", "0419_Russian", "0409_English"}));
  // Preselection gives the index of the stored code, or the index of the appended English entry
  // for an unlisted code, or -1 for an empty list.
  EXPECT_EQ(PreselectedLanguage(entries, "0419_Russian"), 1);
  EXPECT_EQ(PreselectedLanguage(entries, "0411_Japanese"), 2);
  EXPECT_EQ(PreselectedLanguage({}, ""), -1);
}

// Choosing the active English reports no change. A new code is stored and needs a restart, and
// choosing it again changes nothing.
TEST_F(LoadLanguageTest, ChoosingStoresLoadsAndAsksForRestartOnlyOnChange) {
  Write("0407_German.lrs.txt", "Loading\tLaden\tSLoading\n");
  auto result = ChooseLanguage(setup_, "0409_English", folder_, "");
  EXPECT_FALSE(result.changed);
  result = ChooseLanguage(setup_, "0407_German", folder_, "");
  EXPECT_TRUE(result.changed);
  EXPECT_TRUE(result.restart_needed);
  EXPECT_EQ(setup_.ReadStringValue("Language"), "0407_German");
  result = ChooseLanguage(setup_, "0407_German", folder_, "");
  EXPECT_FALSE(result.changed);
  EXPECT_FALSE(result.restart_needed);
}

// The generated identifier file must read back with one entry per TResId, starting at
// kFirstResourceId, each found by name with its built-in text.
TEST(ResourceStringTable, GeneratedIdentifierFileReadsBack) {
  TTranslationManager manager;
  manager.ReadIdentifierFile(IdentifierFileText(), "Pixtrel.drc");
  EXPECT_EQ(manager.FirstId(), kFirstResourceId);
  ASSERT_EQ(manager.Texts().size(), static_cast<size_t>(TResId::Count));
  for (int i = 0; i < static_cast<int>(TResId::Count); ++i) {
    std::string text;
    ASSERT_TRUE(manager.Lookup(ResStringName(static_cast<TResId>(i)), text));
    EXPECT_EQ(text, BuiltInResString(static_cast<TResId>(i)));
  }
}

}  // namespace
}  // namespace pixtrel
