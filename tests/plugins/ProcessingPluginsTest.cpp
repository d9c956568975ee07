// The processing-plug-in host: registration, commands on an image document with their undo
// steps, host callbacks and file patterns, against small C libraries and a recording shell.
#include "plugins/ProcessingPlugins.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/document/ImageDocument.h"
#include "app/document/PluginImageTarget.h"
#include "app/document/UndoList.h"
#include "plugins/FakePluginFolder.h"
#include "support/ErrorMessage.h"

namespace pixtrel {
namespace {

using testing::FakePluginFolder;
using testing::MessageOf;

// Records what the host asks of the program; one image document may be active.
class TRecordingShell : public TPluginShell {
public:
  // Entries are kept in the order they are added, and RemoveMenuCommands erases those of one
  // plug-in by pointer.
  std::vector<TPluginMenuEntry> menu;
  std::vector<std::string> filters, errors, newDocuments;
  // While this is null, DocumentCount is 0 and ActiveTarget gives nothing.
  TImageDocument* active = nullptr;

  void AddMenuCommand(const TPluginMenuEntry& entry) override { menu.push_back(entry); }
  void RemoveMenuCommands(const TImageProcessingPlugin& plugin) override {
    std::erase_if(menu, [&](const TPluginMenuEntry& entry) { return entry.Plugin == &plugin; });
  }
  void AppendOpenFilter(const std::string& filter) override { filters.push_back(filter); }
  int32_t DocumentCount() override { return active != nullptr ? 1 : 0; }
  void DescribeDocument(int32_t, TPluginDocumentInfo&) override {}
  // Each call wraps the active document in a new TPluginImageTarget that the caller owns.
  std::unique_ptr<TPluginCommandTarget> ActiveTarget() override {
    if (active == nullptr) return nullptr;
    return std::make_unique<TPluginImageTarget>(*active);
  }
  void NewTextDocument(const std::string& name, const std::string&) override { newDocuments.push_back(name); }
  // Only the name is recorded, and the bitmap is dropped.
  void NewImageDocument(const std::string& name, TLinearBitmap, const uint8_t*) override {
    newDocuments.push_back(name);
  }
  void NewMapDocument(const std::string& name, TComplexMap, bool) override { newDocuments.push_back(name); }
  void OpenFile(const std::string&) override {}
  void* MainWindowHandle() override { return nullptr; }
  int32_t ProgramVersion() override { return 1; }
  void ReportProgress(int32_t) override {}
  void RepaintAll() override {}
  void RefreshStatus() override {}
  void ShowError(const std::string& message) override { errors.push_back(message); }
};

// Looks up an export of a library the host already has loaded. RTLD_NOLOAD never loads it, and
// dlclose only returns the reference just taken, so the pointer stays usable while the host keeps
// its own. The result is null when the library is not loaded, and callers call it without
// checking.
template <class F>
F Export(const std::string& libraryPath, const char* name) {
  void* handle = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
  F function = handle != nullptr ? reinterpret_cast<F>(dlsym(handle, name)) : nullptr;
  if (handle != nullptr) dlclose(handle);
  return function;
}

// Members are built in declaration order, so shell_ must come before host_ and undo_ before
// document_, since each is handed to the next.
class ProcessingPluginsTest : public ::testing::Test {
protected:
  FakePluginFolder folder_;
  TRecordingShell shell_;
  TProcessingPluginHost host_{shell_};
  std::vector<std::string> refused_;
  TUndoList undo_;
  TImageDocument document_{undo_};

  // Only refusals are recorded, as "path - message".
  void Load() {
    host_.LoadPlugins(folder_.Path(), [this](const std::string& path, const std::string& message) {
      if (!message.empty()) refused_.push_back(path + " - " + message);
    });
  }
  // Sets up a 2x1 Bgr24 image with bytes 0 to 50 and makes it active. Calling it again resets the
  // pixels for the next case.
  void UseImage() {
    document_.Image().Allocate(2, 1, TPixelFormat::Bgr24);
    const uint8_t pixels[] = {0, 10, 20, 30, 40, 50};
    std::copy(std::begin(pixels), std::end(pixels), document_.Image().Pixels());
    shell_.active = &document_;
  }
  std::vector<uint8_t> Pixels() const { return {document_.Image().Pixels(), document_.Image().Pixels() + 6}; }
  // The tag must be among the menu entries, because the search result is dereferenced without a
  // check.
  const TPluginMenuEntry& Command(int32_t tag) const {
    return *std::find_if(shell_.menu.begin(), shell_.menu.end(), [&](const auto& e) { return e.Tag == tag; });
  }
};

// Each copy adds 7 commands, 14 in all. Only the first twelve get shortcut numbers 1 to 12, and
// later ones get 0. Each library appends its own open filter, ending in '|'.
TEST_F(ProcessingPluginsTest, CommandsOfTwoLibrariesShareThePathAndOnlyTwelveGetShortcuts) {
  folder_.Add("fake_processing", "a.so");
  folder_.Add("fake_processing", "b.so");
  Load();
  ASSERT_TRUE(refused_.empty()) << refused_.front();
  ASSERT_EQ(shell_.menu.size(), 14U);
  for (size_t i = 0; i < shell_.menu.size(); ++i) {
    EXPECT_EQ(shell_.menu[i].MenuPath, (std::vector<std::string>{"Filters", "Fake"}));
    EXPECT_EQ(shell_.menu[i].ShortcutNumber, i < 12 ? static_cast<int32_t>(i + 1) : 0) << i;
  }
  EXPECT_EQ(shell_.menu[0].Caption, "Fake 1...");
  // Entry 7 is the first command of the second library, so it names a different plug-in than entry
  // 0.
  EXPECT_NE(shell_.menu[0].Plugin, shell_.menu[7].Plugin);
  EXPECT_EQ(shell_.filters, (std::vector<std::string>{"Raw photo (*.raw)|*.raw|", "Raw photo (*.raw)|*.raw|"}));
}

// The refusing library contributes nothing: only a.so's 7 commands and one plug-in remain.
TEST_F(ProcessingPluginsTest, RefusedLibraryLeavesNoCommandsBehind) {
  folder_.Add("fake_processing", "a.so");
  folder_.Add("fake_refusing", "b.so");
  Load();
  ASSERT_EQ(refused_.size(), 1U);
  EXPECT_NE(refused_[0].find("b.so - Operation aborted"), std::string::npos);
  EXPECT_EQ(host_.PluginCount(), 1);
  EXPECT_EQ(shell_.menu.size(), 7U);
}

// Tag 1 inverts each byte (10 becomes 255 - 10 = 245), with one change and one undo step. Tag 2
// changes nothing. Tags 3 and 4 throw and leave the image as it was.
TEST_F(ProcessingPluginsTest, ResultsDecideWhetherTheImageChangesAndWhatIsReported) {
  folder_.Add("fake_processing", "a.so");
  Load();
  struct TCase {
    int32_t tag;
    std::vector<uint8_t> pixels;
    const char* message;
    int32_t changes;
    size_t undoSteps;
  };
  const std::vector<uint8_t> original{0, 10, 20, 30, 40, 50};
  const std::vector<uint8_t> inverted{255, 245, 235, 225, 215, 205};
  const std::array<TCase, 4> cases{{{1, inverted, "", 1, 1},
                                    {2, original, "", 0, 0},
                                    {3, original, "Unsupported pixel format", 0, 0},
                                    {4, original, "Process failed: 9", 0, 0}}};
  for (const TCase& c : cases) {
    // Clearing first makes UndoCount count only the steps of this command.
    undo_.Clear();
    UseImage();
    const int32_t changesBefore = document_.ChangeCount();
    EXPECT_EQ(MessageOf([&] { host_.Execute(Command(c.tag)); }), c.message) << c.tag;
    EXPECT_EQ(Pixels(), c.pixels) << c.tag;
    EXPECT_EQ(document_.ChangeCount() - changesBefore, c.changes) << c.tag;
    EXPECT_EQ(static_cast<size_t>(undo_.UndoCount()), c.undoSteps) << c.tag;
  }
  // The failing commands reach the caller as exceptions, not through ShowError.
  EXPECT_TRUE(shell_.errors.empty());
}

TEST_F(ProcessingPluginsTest, UndoStepIsNamedAfterTheCaptionWithoutItsDots) {
  folder_.Add("fake_processing", "a.so");
  Load();
  UseImage();
  host_.Execute(Command(1));
  ASSERT_NE(undo_.LastUndo(), nullptr);
  // The caption "Fake 1..." loses its trailing dots.
  EXPECT_EQ(undo_.LastUndo()->Name(), "Fake 1");
}

TEST_F(ProcessingPluginsTest, DescribingTheDocumentPastTheLastFailsButCountsThem) {
  const std::string library = folder_.Add("fake_processing", "a.so");
  Load();
  UseImage();
  // Command 5 asks for a document past the last one. The library sees 0 as the result, and its
  // call counter shows 1.
  host_.Execute(Command(5));
  EXPECT_EQ(Export<int32_t (*)()>(library, "FakeDescribeResult")(), 0);
  EXPECT_EQ(Export<int32_t (*)()>(library, "FakeDescribeCount")(), 1);
}

TEST_F(ProcessingPluginsTest, NewDocumentOfAnUnknownFormatIsRefusedWithAMessage) {
  folder_.Add("fake_processing", "a.so");
  Load();
  // This command needs no active document. Its failure is reported through ShowError instead of
  // being thrown, as the expected text below shows.
  host_.Execute(Command(6));
  EXPECT_TRUE(shell_.newDocuments.empty());
  EXPECT_EQ(shell_.errors, (std::vector<std::string>{"Invalid data in plugin command 2.\rUnsupported pixel format"}));
}

TEST_F(ProcessingPluginsTest, RegisteredPatternClaimsItsExtensionOnly) {
  const std::string library = folder_.Add("fake_processing", "a.so");
  Load();
  // The registered "*.raw" pattern must match the whole extension: a longer one or a missing one
  // is not claimed.
  EXPECT_FALSE(host_.OpenWithPlugin("/photos/photo.rawx"));
  EXPECT_FALSE(host_.OpenWithPlugin("/photos/photo"));
  EXPECT_TRUE(host_.OpenWithPlugin("/photos/photo.raw"));
  EXPECT_STREQ(Export<const char* (*)()>(library, "FakeLastOpened")(), "/photos/photo.raw");
}

TEST(AutoLevelsPlugin, StretchesEachChannelToTheFullRange) {
  TRecordingShell shell;
  TProcessingPluginHost host(shell);
  // This loads the real plug-ins from the build folder rather than the fake ones, and they must
  // offer exactly two commands.
  host.LoadPlugins(std::string(PIXTREL_BIN_DIR) + "/ProcessingPlugins", [](const std::string&, const std::string&) {});
  ASSERT_EQ(shell.menu.size(), 2U);
  TUndoList undo;
  TImageDocument document(undo);
  // Blue 10, 20, 30 -> 0, 128 (127.5 rounded up), 255; green is flat and stays; red 0..200.
  document.Image().Allocate(3, 1, TPixelFormat::Bgr24);
  const uint8_t pixels[] = {10, 77, 0, 20, 77, 100, 30, 77, 200};
  std::copy(std::begin(pixels), std::end(pixels), document.Image().Pixels());
  shell.active = &document;
  host.Execute(shell.menu[0]);
  const std::vector<uint8_t> result(document.Image().Pixels(), document.Image().Pixels() + 9);
  // Each channel maps as (v - min) * 255 / (max - min). Red 100 gives 100 * 255 / 200 = 127.5,
  // which becomes 128. Green has min equal to max and keeps 77.
  EXPECT_EQ(result, (std::vector<uint8_t>{0, 77, 0, 128, 77, 128, 255, 77, 255}));

  host.Execute(shell.menu[1]);
  // The second command opens a new document named after the plug-in and counts no change on the
  // active image.
  EXPECT_EQ(shell.newDocuments, (std::vector<std::string>{"Auto levels"}));
  EXPECT_EQ(document.ChangeCount(), 1);  // the second command left the image alone
}

}  // namespace
}  // namespace pixtrel
