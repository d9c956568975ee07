// File associations on an XDG desktop: the text rules of desktop entries, the in-place editing of
// mimeapps.list, and a round trip through the desktop's own tools (xdg-mime, gio,
// desktop-file-validate) with every XDG folder pointed at a temporary one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include <unistd.h>

#include "app/desktop/AssociationBoxes.h"
#include "app/desktop/DesktopEntryText.h"
#include "app/desktop/MimeAppsList.h"
#include "app/desktop/MimePackage.h"
#include "app/desktop/XdgAssociations.h"
#include "support/Files.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::ReadFileText;
using testing::RunToolWithStatus;
using testing::TempDir;
using testing::WriteFileText;

// Each path goes through ExecValue and then EscapeDesktopValue, so the expected text shows two
// layers. A path with a blank, $, backquote, quote or backslash is double-quoted with those
// characters backslash-escaped, and the string escape then doubles every backslash. For example,
// "$" becomes \$ in Exec and \\$ in the file. A % is doubled whether or not the path is quoted.
TEST(DesktopEntryText, ExecQuotingEscapesAndExtensions) {
  const struct {
    std::string program;
    std::string execInFile;  // as the Exec line holds it, after the string escapes
  } cases[] = {
      {"/usr/bin/Pixtrel", "/usr/bin/Pixtrel %F"},
      {"/opt/my apps/Pixtrel", "\"/opt/my apps/Pixtrel\" %F"},
      {"/opt/$HOME/`id`/Pixtrel", "\"/opt/\\\\$HOME/\\\\`id\\\\`/Pixtrel\" %F"},
      {"/opt/say \"hi\"/P", "\"/opt/say \\\\\"hi\\\\\"/P\" %F"},
      {"/opt/back\\slash/P", "\"/opt/back\\\\\\\\slash/P\" %F"},
      {"/opt/100%/P", "/opt/100%%/P %F"},
      {"/opt/%f x/P", "\"/opt/%%f x/P\" %F"},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeDesktopValue(ExecValue(c.program)), c.execInFile) << c.program;
  // Newline and tab become two-character escapes; other control characters such as \x01 are
  // dropped.
  EXPECT_EQ(EscapeDesktopValue("a\nb\tc\x01"), "a\\nb\\tc");

  const struct {
    std::string in;
    std::string out;
  } extensions[] = {{"PNG", "png"}, {"jpe_2", "jpe_2"}, {"", ""},      {"p g", ""},
                    {"png;", ""},   {"../x", ""},       {"m\nap", ""}, {"тиф", ""}};
  // SafeExtension lowercases the text and returns empty for anything holding a blank, semicolon,
  // dot, slash, control character or non-ASCII letter; digits and underscores pass.
  for (const auto& e : extensions) EXPECT_EQ(SafeExtension(e.in), e.out) << e.in;
  // The five markup characters are replaced with entities, and the control character \x02 is
  // dropped.
  EXPECT_EQ(EscapeXml("a<b>&\"c'\x02"), "a&lt;b&gt;&amp;&quot;c&apos;");
}

// Prefer puts pixtrel.desktop first without a duplicate. Withdraw removes only our id and drops a
// line that Prefer created. So the text comes back byte for byte, including the comment, the blank
// line and the other groups.
TEST(MimeAppsList, OursGoesFirstAndComesOutLeavingOtherLinesAlone) {
  const std::string original =
      "# kept\n[Default Applications]\nimage/png=viewer.desktop;\ntext/plain=editor.desktop;\n\n"
      "[Added Associations]\nimage/png=viewer.desktop;\n[Other Group]\nimage/png=x\n";
  TMimeAppsList list(original);
  list.Prefer(kDefaultApplicationsGroup, "image/png", kDesktopFileId);
  list.Prefer(kDefaultApplicationsGroup, "image/png", kDesktopFileId);  // twice: still once
  list.Prefer(kDefaultApplicationsGroup, "application/x-pixtrel-map", kDesktopFileId);
  EXPECT_EQ(list.Get(kDefaultApplicationsGroup, "image/png"),
            (std::vector<std::string>{"pixtrel.desktop", "viewer.desktop"}));
  // A key of the same name in another group is a separate entry, untouched by calls on Default
  // Applications.
  EXPECT_EQ(list.Get("Other Group", "image/png"), std::vector<std::string>{"x"});
  list.Withdraw(kDefaultApplicationsGroup, "image/png", kDesktopFileId);
  list.Withdraw(kDefaultApplicationsGroup, "application/x-pixtrel-map", kDesktopFileId);
  list.Withdraw(kDefaultApplicationsGroup, "text/plain", kDesktopFileId);  // not ours: untouched
  EXPECT_EQ(list.Text(), original);
  // No groups yet: they are made.
  TMimeAppsList empty;
  empty.Prefer(kAddedAssociationsGroup, "image/bmp", kDesktopFileId);
  // An empty list gets the group header made, and each value ends with ';'.
  EXPECT_EQ(empty.Text(), "[Added Associations]\nimage/bmp=pixtrel.desktop;\n");
}

TEST(MimeAppsList, WithdrawReachesEveryRepeatedLineOfTheKey) {
  // A hand-edited file may repeat a key; a reader may honour either line, so ours leaves both.
  TMimeAppsList list(
      "[Default Applications]\nimage/png=\nimage/png=a.desktop;pixtrel.desktop;\n"
      "image/png=pixtrel.desktop;\n[Other]\nimage/png=pixtrel.desktop;\n");
  list.Prefer(kDefaultApplicationsGroup, "image/png", kDesktopFileId);
  list.Withdraw(kDefaultApplicationsGroup, "image/png", kDesktopFileId);
  // Every line of the key in the group loses our id. Lines left empty are removed, including the
  // one that was empty at the start. The same key under [Other] is not touched.
  EXPECT_EQ(list.Text(), "[Default Applications]\nimage/png=a.desktop;\n[Other]\nimage/png=pixtrel.desktop;\n");
}

// Only types marked as own (the fourth field) are written, each with an XML-escaped comment and a
// *.ext glob. image/png is left to the system, and an extension with a semicolon is left out. A
// list with no own types gives an empty string.
TEST(MimePackage, OnlyOwnTypesWithEscapedComments) {
  const std::vector<TFileType> types = {{"png", "image/png", "PNG", false},
                                        {"map", OwnMimeType("map"), "Карта <float> & \"map\"", true},
                                        {"b;d", OwnMimeType("b;d"), "bad", true}};
  const std::string xml = MimePackageXml(types);
  EXPECT_NE(xml.find("<mime-type type=\"application/x-pixtrel-map\">"), std::string::npos);
  EXPECT_NE(xml.find("<comment>Карта &lt;float&gt; &amp; &quot;map&quot;</comment>"), std::string::npos);
  EXPECT_NE(xml.find("<glob pattern=\"*.map\"/>"), std::string::npos);
  EXPECT_EQ(xml.find("image/png"), std::string::npos);
  EXPECT_EQ(xml.find("b;d"), std::string::npos);
  EXPECT_EQ(MimePackageXml({types[0]}), "");
}

// As the expected table shows, the "All ..." groups give no boxes. Each pattern in a caption's
// parentheses gives one box, keeping its case in the caption but lowercased as the extension.
// Unsafe patterns (p/g, x$y) and txt are left out, and the map group gets the map icon number.
TEST(AssociationBoxes, OneBoxPerExtensionImagesFirstMapsWithoutText) {
  const std::string filter =
      "All files (*.*)|*.*|All image formats (*.bmp,*.jpg)|*.bmp;*.jpg|"
      "JPEG image (*.jpg,*.JPEG)|*.jpg;*.jpeg|Bad (*.p/g,*.x$y,*.ok)|*.ok|"
      "Map/matrix (*.map,*.mat,*.txt,*.csv)|*.map;*.mat;*.txt;*.csv|";
  const struct {
    const char* caption;
    const char* extension;
    const char* description;
    int icon;
  } expected[] = {
      {"JPEG image (*.jpg)", "jpg", "JPEG image", kImageIconNumber},
      {"JPEG image (*.JPEG)", "jpeg", "JPEG image", kImageIconNumber},
      {"Bad (*.ok)", "ok", "Bad", kImageIconNumber},
      {"Map/matrix (*.map)", "map", "Map/matrix", kMapIconNumber},
      {"Map/matrix (*.mat)", "mat", "Map/matrix", kMapIconNumber},
      {"Map/matrix (*.csv)", "csv", "Map/matrix", kMapIconNumber},
  };
  const std::vector<TAssociationBox> boxes = AssociationBoxes(filter);
  // The size is checked first, with ASSERT, so the loop can index expected.
  ASSERT_EQ(boxes.size(), std::size(expected));
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(boxes[i].caption, expected[i].caption);
    EXPECT_EQ(boxes[i].extension, expected[i].extension);
    EXPECT_EQ(boxes[i].description, expected[i].description);
    EXPECT_EQ(boxes[i].iconNumber, expected[i].icon);
  }
}

// Every XDG variable points into a temporary folder for the test's life.
class XdgRoundTrip : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* tool : {"xdg-mime", "desktop-file-validate"})
      if (RunToolWithStatus({"sh", "-c", std::string("command -v ") + tool}).exitCode != 0)
        GTEST_SKIP() << tool << " is not installed";
    // Each old value is saved before the variable points at its folder under temp_, so TearDown
    // can put it back.
    for (const auto& [name, folder] : variables_) {
      if (const char* old = std::getenv(name)) saved_.emplace_back(name, old);
      std::filesystem::create_directories(temp_.File(folder));
      setenv(name, temp_.File(folder).c_str(), 1);
    }
    // The system's MIME database and entries are read, never written.
    if (const char* old = std::getenv("XDG_DATA_DIRS")) saved_.emplace_back("XDG_DATA_DIRS", old);
    // The system's MIME database under /usr/share stays readable, while every user-level write
    // lands in the temporary folders.
    setenv("XDG_DATA_DIRS", "/usr/share", 1);
    // Without these two, xdg-mime cannot detect a desktop and takes its generic path.
    unsetenv("XDG_CURRENT_DESKTOP");
    unsetenv("DESKTOP_SESSION");
  }
  void TearDown() override {
    // All redirected variables are unset first, and then only those that had a value are restored.
    for (const auto& [name, folder] : variables_) unsetenv(name);
    unsetenv("XDG_DATA_DIRS");
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }
  std::string Query(const std::string& mimeType) {
    std::string answer = RunToolWithStatus({"xdg-mime", "query", "default", mimeType}).output;
    while (!answer.empty() && answer.back() == '\n') answer.pop_back();
    return answer;
  }
  std::set<std::string> FilesUnderTemp() const {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temp_.Path()))
      if (entry.is_regular_file()) files.insert(std::filesystem::relative(entry.path(), temp_.Path()).string());
    return files;
  }

  bool HasTool(const char* tool) const {
    return RunToolWithStatus({"sh", "-c", std::string("command -v ") + tool}).exitCode == 0;
  }
  // A stand-in program that writes its own path and its arguments, one a line, to "launched".
  std::string FakeProgram(const std::string& relativePath) const {
    const std::string path = temp_.File(relativePath);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The single quotes keep the shell from expanding anything in the output path. The file is
    // overwritten at each launch, and the test polls it.
    WriteFileText(path, "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + temp_.File("launched") + "'\n");
    // owner_all gives the owner read, write and execute, so the script can be run.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
  }

  TempDir temp_;
  // HOME is redirected too, so tools that fall back to folders under the home folder also stay
  // inside temp_.
  const std::vector<std::pair<const char*, const char*>> variables_ = {
      {"HOME", "home"}, {"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_CONFIG_DIRS", "etc-xdg"}};
  std::vector<std::pair<std::string, std::string>> saved_;
};

// png is a system type (own = false); map is an own type whose MIME name OwnMimeType builds.
const std::vector<TFileType> kPngAndMap = {{"png", "image/png", "PNG", false},
                                           {"map", OwnMimeType("map"), "Pixtrel map", true}};

TEST_F(XdgRoundTrip, AProgramPathWithABlankAndADollarSurvivesValidationAndLaunch) {
  if (!HasTool("gio")) GTEST_SKIP() << "gio is not installed";
  // The literal "$HOME" folder and the blank must survive quoting, with no expansion and no
  // splitting.
  const std::string program = FakeProgram("opt/my apps/$HOME/Pixtrel");
  // The command runner does nothing here, so Apply writes its files but runs no tool.
  TXdgAssociations associations(XdgFoldersFromEnvironment(), program, [](const std::vector<std::string>&) {});
  associations.Apply(kPngAndMap, {true, true});
  const auto validation = RunToolWithStatus({"desktop-file-validate", associations.DesktopEntryPath()}, true);
  EXPECT_EQ(validation.exitCode, 0) << validation.output;
  // Validation must pass with no warnings at all, not just a zero exit code.
  EXPECT_TRUE(validation.output.empty()) << validation.output;
  const std::string entry = ReadFileText(associations.DesktopEntryPath());
  EXPECT_NE(entry.find("MimeType=image/png;application/x-pixtrel-map;\n"), std::string::npos) << entry;
  // The desktop's launcher reads the Exec line back into the same program and one argument.
  const std::string image = temp_.File("a b $x.png");
  WriteFileText(image, "");
  ASSERT_EQ(RunToolWithStatus({"gio", "launch", associations.DesktopEntryPath(), image}).exitCode, 0);
  // gio launch can return before the script writes, so the file is polled up to 100 times at 50
  // ms, about 5 seconds.
  for (int i = 0; i < 100 && ReadFileText(temp_.File("launched")).empty(); ++i) usleep(50000);
  // Exact equality shows the program path came back whole, and the image name with its blank and $
  // came through as one argument.
  EXPECT_EQ(ReadFileText(temp_.File("launched")), program + "\n" + image + "\n");
}

TEST_F(XdgRoundTrip, AssociatingPngAndMapAndRemovingThemRestoresThePreviousDefault) {
  // Another program is the user's PNG viewer already.
  std::filesystem::create_directories(temp_.File("data/applications"));
  WriteFileText(temp_.File("data/applications/viewer.desktop"),
                "[Desktop Entry]\nType=Application\nName=Viewer\nExec=true %f\nMimeType=image/png;\n");
  const std::string mimeApps =
      "[Default Applications]\nimage/png=viewer.desktop;\ntext/plain=editor.desktop;\n"
      "[Added Associations]\nimage/png=viewer.desktop;\n";
  WriteFileText(temp_.File("config/mimeapps.list"), mimeApps);
  // The viewer's entry plus mimeapps.list make it the default before Pixtrel touches anything; the
  // ASSERT confirms that setup.
  ASSERT_EQ(Query("image/png"), "viewer.desktop");

  std::vector<std::vector<std::string>> commands;
  TXdgAssociations associations(XdgFoldersFromEnvironment(), FakeProgram("bin/Pixtrel"),
                                [&](const std::vector<std::string>& argv) {
                                  commands.push_back(argv);
                                  RunIfInstalled(argv);
                                });
  associations.Apply(kPngAndMap, {true, true});
  EXPECT_EQ(Query("image/png"), "pixtrel.desktop");
  EXPECT_EQ(Query("application/x-pixtrel-map"), "pixtrel.desktop");
  EXPECT_TRUE(associations.IsAssociated("image/png"));
  if (HasTool("gio")) {
    const std::string gio = RunToolWithStatus({"gio", "mime", "image/png"}).output;
    // gio reads the same XDG files, so its answer is checked too when it is installed.
    EXPECT_NE(gio.find("Default application for “image/png”: pixtrel.desktop"), std::string::npos) << gio;
  }
  EXPECT_NE(ReadFileText(associations.MimePackagePath()).find("*.map"), std::string::npos);

  // Removing both brings the previous default back and leaves the list as it was.
  associations.Apply(kPngAndMap, {false, false});
  EXPECT_EQ(Query("image/png"), "viewer.desktop");
  EXPECT_FALSE(associations.IsAssociated("image/png"));
  // Byte-for-byte equality: the other lines and groups are untouched after the round trip.
  EXPECT_EQ(ReadFileText(temp_.File("config/mimeapps.list")), mimeApps);

  // Only files under the temporary folders were written, and the tools worked there too.
  for (const auto& argv : commands) {
    // Each recorded command has exactly one argument, and that path starts with the temporary
    // folder.
    ASSERT_EQ(argv.size(), 2u);
    EXPECT_EQ(argv[1].rfind(temp_.Path().string(), 0), 0u) << argv[1];
  }
  for (const std::string& file : FilesUnderTemp())
    EXPECT_TRUE(file.starts_with("data/") || file == "config/mimeapps.list" || file == "bin/Pixtrel") << file;
}

}  // namespace
}  // namespace pixtrel
