// Both settings stores: values of every type survive a write to disk and a fresh read, wrong
// types and malformed values read as absent, and the INI file has the documented text forms.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>

#include "app/settings/ProgramSetupIni.h"
#include "app/settings/ProgramSetupRegistry.h"
#include "base/Exceptions.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::TempDir;
using StoreFactory = std::function<std::unique_ptr<TProgramSetup>(const TempDir&)>;

// One store under test; the name becomes the suffix of the test names, and open builds a new store
// for the given temp directory.
struct StoreKind {
  const char* name;
  StoreFactory open;
};

class SettingsStoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
  // Points the config home at the test's directory, so a user store writes its file below it.
  void SetUp() override { setenv("XDG_CONFIG_HOME", dir_.Path().c_str(), 1); }
  // Each call opens a new store on the same location, so a second Open reads what the first wrote.
  std::unique_ptr<TProgramSetup> Open() { return GetParam().open(dir_); }
  TempDir dir_;
};

TEST_P(SettingsStoreTest, EveryTypeRoundTripsThroughTheFile) {
  std::string allBytes;
  // All 256 byte values, NUL included.
  for (int b = 0; b < 256; ++b) allBytes += static_cast<char>(b);
  // A subnormal, a negative zero and a value near the top of the double range, besides values
  // without an exact binary form.
  const double floats[] = {0.1, 2.2, 1e-310, -0.0, -123456.789e300};
  {
    auto setup = Open();
    setup->WriteString("Cyrillic", "Загрузить плагины");
    setup->WriteString("Lines", "one\ntwo\r\nthree\\A");
    setup->WriteString("WithNul", std::string("a\0b", 3));
    setup->WriteInteger("Min", std::numeric_limits<int32_t>::min());
    setup->WriteInteger("Max", std::numeric_limits<int32_t>::max());
    for (size_t i = 0; i < std::size(floats); ++i) setup->WriteFloat("F" + std::to_string(i), floats[i]);
    setup->WriteBool("Yes", true);
    setup->WriteBool("No", false);
    setup->WriteBinary("Bytes", allBytes.data(), allBytes.size());
  }
  auto setup = Open();
  EXPECT_EQ(setup->ReadStringValue("Cyrillic"), "Загрузить плагины");
  EXPECT_EQ(setup->ReadStringValue("Lines"), "one\ntwo\r\nthree\\A");
  EXPECT_EQ(setup->ReadStringValue("WithNul"), std::string("a\0b", 3));
  EXPECT_EQ(setup->ReadIntegerValue("Min"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(setup->ReadIntegerValue("Max"), std::numeric_limits<int32_t>::max());
  for (size_t i = 0; i < std::size(floats); ++i) {
    // Starts at 1 so a read that leaves the value unchanged cannot pass by chance for any case.
    double value = 1;
    ASSERT_TRUE(setup->ReadFloat("F" + std::to_string(i), value)) << floats[i];
    // Compared bitwise because -0.0 == 0.0 would hide a lost sign.
    EXPECT_EQ(std::memcmp(&value, &floats[i], sizeof value), 0) << floats[i] << " read as " << value;
  }
  EXPECT_TRUE(setup->ReadBoolValue("Yes"));
  EXPECT_FALSE(setup->ReadBoolValue("No"));
  // A buffer larger than the value; ReadBinary must report the 256 bytes it read.
  std::string bytes(300, 'x');
  ASSERT_EQ(setup->ReadBinary("Bytes", bytes.data(), bytes.size()), 256);
  EXPECT_EQ(bytes.substr(0, 256), allBytes);
  // A value with line breaks must not have created other names.
  EXPECT_FALSE(setup->ValueExists("two"));
  EXPECT_FALSE(setup->ValueExists("three\\A"));
}

TEST_P(SettingsStoreTest, AbsentValuesUseDefaultsAndNamedErrors) {
  auto setup = Open();
  EXPECT_EQ(setup->ReadStringDef("Missing", "fallback"), "fallback");
  EXPECT_EQ(setup->ReadIntegerDef("Missing", 24), 24);
  EXPECT_DOUBLE_EQ(setup->ReadFloatDef("Missing", 2.2), 2.2);
  EXPECT_TRUE(setup->ReadBoolDef("Missing", true));
  // A missing binary value reads as 0 bytes.
  char buffer[4];
  EXPECT_EQ(setup->ReadBinary("Missing", buffer, sizeof buffer), 0);
  try {
    setup->ReadIntegerValue("Missing");
    FAIL() << "no exception";
  } catch (const Exception& e) {
    // The message names the store class and the missing value name.
    EXPECT_EQ(e.Message(), std::string(setup->ClassName()) + ": Value not found: Missing");
  }
}

TEST_P(SettingsStoreTest, NamesIgnoreCaseAndDeleteRemoves) {
  auto setup = Open();
  setup->WriteInteger("WindowState", 2);
  EXPECT_EQ(setup->ReadIntegerDef("windowstate", 0), 2);
  // Writing under another case replaces the same value rather than adding a second one.
  setup->WriteInteger("WINDOWSTATE", 1);
  EXPECT_EQ(setup->ReadIntegerDef("WindowState", 0), 1);
  setup->DeleteValue("windowState");
  EXPECT_FALSE(setup->ValueExists("WindowState"));
  // Names with '=' or a line break are refused with an exception.
  EXPECT_THROW(setup->WriteString("Bad=Name", "x"), Exception);
  EXPECT_THROW(setup->WriteString("Bad\nName", "x"), Exception);
}

// Each TEST_P above runs once for the INI store and once for the user store.
INSTANTIATE_TEST_SUITE_P(Stores, SettingsStoreTest,
                         ::testing::Values(StoreKind{"Ini",
                                                     [](const TempDir& dir) -> std::unique_ptr<TProgramSetup> {
                                                       return std::make_unique<TProgramSetupIni>(
                                                           dir.File("Pixtrel.ini"));
                                                     }},
                                           StoreKind{"UserStore",
                                                     [](const TempDir&) -> std::unique_ptr<TProgramSetup> {
                                                       // Its file lands below the config home that SetUp
                                                       // set.
                                                       return std::make_unique<TProgramSetupRegistry>(
                                                           "Software\\Kestrova\\ImagePixtrel", false);
                                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

// The expected text is split into several literals because a hex escape would otherwise swallow
// the following 'a', which is itself a hex digit.
TEST(IniSettings, BinaryEscapeHasDocumentedBytes) {
  TempDir dir;
  const std::string file = dir.File("Pixtrel.ini");
  {
    TProgramSetupIni setup(file);
    const unsigned char bytes[] = {0, 92, 'a', 31, 32, 200};
    setup.WriteBinary("B", bytes, sizeof bytes);
  }
  EXPECT_EQ(testing::ReadFileText(file), std::string("B=\\A\\\x9d"
                                                     "a\\`"
                                                     " \xc8\n"));
}

TEST(IniSettings, TextFormsOfValues) {
  // No file is read; the content comes from LoadFromText.
  TProgramSetupIni setup("/nonexistent/Pixtrel.ini");
  setup.LoadFromText(
      "Gamma=abc\r\nGood= 2.5\nInf=inf\nHuge=1e999\nFlag=yes\nZero=0\n"
      "Big=2147483648\nNum=12x\nEmpty=\n");
  double value = 0;
  EXPECT_FALSE(setup.ReadFloat("Gamma", value));
  EXPECT_DOUBLE_EQ(setup.ReadFloatDef("Gamma", 2.2), 2.2);
  EXPECT_DOUBLE_EQ(setup.ReadFloatDef("Good", 0), 2.5);
  EXPECT_FALSE(setup.ReadFloat("Inf", value));
  EXPECT_FALSE(setup.ReadFloat("Huge", value));
  EXPECT_TRUE(setup.ReadBoolDef("Flag", false));
  EXPECT_FALSE(setup.ReadBoolDef("Zero", true));
  EXPECT_EQ(setup.ReadIntegerDef("Big", 7), 7);
  EXPECT_EQ(setup.ReadIntegerDef("Num", 7), 7);
  // Writing an empty string removes the line.
  setup.WriteString("Good", "");
  EXPECT_FALSE(setup.ValueExists("Good"));
  // Floats are written without locale and as the shortest exact text.
  setup.WriteFloat("ImageGamma", 2.2);
  EXPECT_NE(setup.SaveToText().find("ImageGamma=2.2\n"), std::string::npos);
}

TEST(IniSettings, MissingFileGivesEmptySettingsAndSaveReplacesAtomically) {
  TempDir dir;
  const std::string file = dir.File("Pixtrel.ini");
  {
    TProgramSetupIni setup(file);
    EXPECT_FALSE(setup.ValueExists("ImageGamma"));
    // The file ends up holding exactly this one line, written when the store goes out of scope.
    setup.WriteString("Language", "0409_English");
  }
  EXPECT_EQ(testing::ReadFileText(file), "Language=0409_English\n");
  // A store in a folder that cannot be written reports the failure on Flush and leaves no
  // temporary file behind; its destructor ignores it.
  TProgramSetupIni unwritable(dir.File("missing-folder/Pixtrel.ini"));
  unwritable.WriteInteger("A", 1);
  EXPECT_THROW(unwritable.Flush(), EInOutError);
  // The temp directory holds one entry, the file written above.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(UserSettings, WrongTypeAndMalformedLinesReadAsAbsent) {
  // The key's file is never touched: the content comes from LoadFromText.
  TProgramSetupRegistry setup("Software\\Kestrova\\Test", true);
  // The header line comes first; the others carry a type letter before the name. The duplicate
  // S:Count leaves the integer Count in place, and garbage lines and unknown types are skipped.
  setup.LoadFromText(
      "PixtrelSettings 1\n"
      "S:Name=text\nI:Count=12\nI:Bad=12x\nB:Odd=abc\nB:Float=9a9999999999f13f\n"
      "X:Unknown=1\nS:Count=duplicate\ngarbage\n");
  int32_t number = 0;
  std::string text;
  double value = 0;
  EXPECT_FALSE(setup.ReadInteger("Name", number));
  EXPECT_FALSE(setup.ReadString("Count", text));
  EXPECT_EQ(setup.ReadIntegerDef("Count", 0), 12);
  EXPECT_FALSE(setup.ValueExists("Bad"));
  EXPECT_FALSE(setup.ValueExists("Odd"));
  EXPECT_FALSE(setup.ValueExists("Unknown"));
  ASSERT_TRUE(setup.ReadFloat("Float", value));
  EXPECT_EQ(value, 1.1);
  // An integer value is not readable as a float.
  EXPECT_FALSE(setup.ReadFloat("Count", value));
  // Another program's file holds nothing for us.
  setup.LoadFromText("S:Name=text\n");
  EXPECT_FALSE(setup.ValueExists("Name"));
}

TEST(UserSettings, KeyPathMapsBelowConfigHome) {
  // Changes the process environment; tests that need another config home set it again themselves.
  setenv("XDG_CONFIG_HOME", "/home/u/.config", 1);
  EXPECT_EQ(TProgramSetupRegistry::FileForKey("Software\\Kestrova\\ImagePixtrel"),
            "/home/u/.config/Kestrova/ImagePixtrel");
  // The leading part and the ".." parts drop out, so the file stays below the config home.
  EXPECT_EQ(TProgramSetupRegistry::FileForKey("Software\\..\\..\\etc"), "/home/u/.config/etc");
}

TEST(UserSettings, FileIsPrivateToTheUser) {
  TempDir dir;
  setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
  { TProgramSetupRegistry("Software\\Kestrova\\ImagePixtrel", false).WriteInteger("A", 1); }
  struct stat info {};
  ASSERT_EQ(::stat(dir.File("Kestrova/ImagePixtrel").c_str(), &info), 0);
  // The settings file is readable and writable by its owner only, and its folder is open only to
  // the owner.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(dir.File("Kestrova").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

}  // namespace
}  // namespace pixtrel
