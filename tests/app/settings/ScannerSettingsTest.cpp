// The scanner names in the settings store: the menu's choice survives a restart through the
// shell settings, and a stored name that is not one line of text counts as absent.
#include <gtest/gtest.h>

#include "app/settings/ProgramSetupIni.h"
#include "app/settings/ScannerSettings.h"
#include "app/settings/ShellSettings.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

TEST(ScannerSettings, TheChosenSourceAndTheDefaultSourceAreReadBack) {
  testing::TempDir dir;
  {
    TProgramSetupIni setup(dir.File("Pixtrel.ini"));
    TShellSettings settings;
    settings.twain_source = "hpaio:/usb/Officejet_Pro_8600?serial=CN2BSC3";
    WriteShellSettings(setup, settings);
    WriteDefaultScanner(setup, "test:1");
  }
  TProgramSetupIni setup(dir.File("Pixtrel.ini"));
  EXPECT_EQ(ReadShellSettings(setup, "/tmp", "/tmp").twain_source, "hpaio:/usb/Officejet_Pro_8600?serial=CN2BSC3");
  EXPECT_EQ(ReadDefaultScanner(setup), "test:1");
}

TEST(ScannerSettings, ImplausibleNamesCountAsAbsent) {
  testing::TempDir dir;
  TProgramSetupIni setup(dir.File("Pixtrel.ini"));
  for (const std::string& bad : {std::string("two\nlines"), std::string("tab\there"), std::string(2000, 'x')}) {
    setup.WriteString("TWAINSource", bad);
    EXPECT_EQ(ReadScannerName(setup, "TWAINSource"), "");
  }
}

}  // namespace
}  // namespace pixtrel
