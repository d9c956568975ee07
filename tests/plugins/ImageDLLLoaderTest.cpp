// The image-format plug-in host against small C libraries with chosen answers and faults.
#include "plugins/ImageDLLLoader.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <string>
#include <vector>

#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "plugins/FakePluginFolder.h"
#include "support/ErrorMessage.h"
#include "support/Files.h"

namespace pixtrel {
namespace {

using testing::FakePluginFolder;
using testing::FreeCount;
using testing::MessageOf;

// Collects the loader's notifications: an empty message files the path under tried, any other
// message files "path - message" under refused, so one library can show up in both lists.
struct TNotes {
  std::vector<std::string> tried;
  std::vector<std::string> refused;
  // The returned callback holds this, so it may only be called while this TNotes still exists.
  TPluginNotify Notify() {
    return [this](const std::string& path, const std::string& message) {
      (message.empty() ? tried : refused).push_back(path + (message.empty() ? "" : " - " + message));
    };
  }
};

// Each test gets a new private folder with one copy of fake_format named fake.so. SetUp loads it,
// and library_ keeps its path for FreeCount.
class ImageDLLLoaderTest : public ::testing::Test {
protected:
  FakePluginFolder folder_;
  TImageDLLLoader loader_;
  TNotes notes_;
  std::string library_;

  void SetUp() override {
    library_ = folder_.Add("fake_format", "fake.so");
    ASSERT_TRUE(loader_.LoadPlugins(folder_.Path(), notes_.Notify()));
    // The streamed message is evaluated only when the assertion fails, and refused is non-empty in
    // that case, so front() has an element to read.
    ASSERT_TRUE(notes_.refused.empty()) << notes_.refused.front();
  }
  // The file is always "image.<ext>" in the folder. The extension passed along picks which answer
  // the fake library gives, and no options are given.
  TLoadFindings Load(const std::string& ext, TLinearBitmap& bitmap) {
    return loader_.LoadFromFile(folder_.File("image." + ext), ext, bitmap, {});
  }
};

TEST_F(ImageDLLLoaderTest, YCbCrResultIsConvertedAndItsOptionsComeBack) {
  TLinearBitmap bitmap;
  const TLoadFindings found = Load("YC", bitmap);
  ASSERT_EQ(bitmap.PixelFormat(), TPixelFormat::Bgr24);
  // Full-range YCbCr centres chroma at 127.5, so Cb = Cr = 128 is half a step off grey:
  // R = Y + 1.402 * 0.5, G = Y - (0.344136 + 0.714136) * 0.5, B = Y + 1.772 * 0.5, rounded and
  // clamped: Y 128 -> (129, 127, 129), Y 255 -> (255, 254, 255); bytes are blue, green, red.
  const std::vector<uint8_t> pixels(bitmap.Pixels(), bitmap.Pixels() + 6);
  EXPECT_EQ(pixels, (std::vector<uint8_t>{129, 127, 129, 255, 254, 255}));
  EXPECT_EQ(found.Get<TPluginFormatFindings>().Options, "YCbCr");
  // One successful load hands its buffer back through LibFreeImage exactly once.
  EXPECT_EQ(FreeCount(library_), 1);
}

TEST_F(ImageDLLLoaderTest, PaletteImageKeepsIndicesAndPalette) {
  TLinearBitmap bitmap;
  Load("PAL", bitmap);
  // Indices stay as stored rather than being expanded to colour, and the palette comes along.
  ASSERT_EQ(bitmap.PixelFormat(), TPixelFormat::Indexed8);
  EXPECT_EQ(bitmap.Pixels()[0], 10);
  EXPECT_EQ(bitmap.Pixels()[1], 200);
  EXPECT_EQ(bitmap.Palette()[200], (TPaletteEntry{200, 55, 7}));
}

TEST_F(ImageDLLLoaderTest, FourBytePixelsLoadAsBgr24ThenReportThePlanes) {
  TLinearBitmap bitmap;
  // The message is thrown after the bitmap has been filled, which is why the checks below still
  // see pixels.
  EXPECT_EQ(MessageOf([&] { Load("P4", bitmap); }), "The image contains 4 color planes, only 3 were loaded");
  ASSERT_EQ(bitmap.PixelFormat(), TPixelFormat::Bgr24);
  const std::vector<uint8_t> pixels(bitmap.Pixels(), bitmap.Pixels() + 6);
  // Only the first three bytes of each four-byte pixel are kept.
  EXPECT_EQ(pixels, (std::vector<uint8_t>{1, 2, 3, 5, 6, 7}));
}

// The library stays loaded across the cases, so freesAfter is a running total: NUL and SHT each
// add one call, while F7 and XYZ add none.
TEST_F(ImageDLLLoaderTest, FailuresLeaveTheImageAndFreeOnlyWhatWasFilled) {
  struct TCase {
    const char* ext;
    const char* message;
    int32_t freesAfter;  // LibFreeImage is not called after a failure code
  };
  const std::array<TCase, 4> cases{{{"F7", "Error in bitmap data: 7", 0},
                                    {"NUL", "Error in bitmap data", 1},
                                    {"SHT", "Error in bitmap data", 2},
                                    {"XYZ", "Unsupported file format", 2}}};
  // A 3x3 image filled with 9 lets each case show that a failed load left the caller's image
  // untouched.
  TLinearBitmap bitmap(3, 3, TPixelFormat::Bgr24);
  bitmap.Fill(9);
  for (const TCase& c : cases) {
    EXPECT_EQ(MessageOf([&] { Load(c.ext, bitmap); }), c.message) << c.ext;
    EXPECT_EQ(FreeCount(library_), c.freesAfter) << c.ext;
    EXPECT_EQ(bitmap.Width(), 3) << c.ext;
    EXPECT_EQ(bitmap.Pixels()[0], 9) << c.ext;
  }
}

TEST_F(ImageDLLLoaderTest, SaveHandsOverTheImageAndOptionsAndAFailureKeepsTheOriginal) {
  TLinearBitmap bitmap(4, 2, TPixelFormat::Bgr24);
  bitmap.Fill(0);
  TSaveOptions options;
  // The option text travels to the library, which writes it into the output file together with the
  // size.
  options.Put(TPluginFormatOptions{"level=3"});
  loader_.SaveToFile(folder_.File("out.sav"), "SAV", bitmap, options);
  EXPECT_EQ(testing::ReadFileText(folder_.File("out.sav")), "4x2 3 level=3");

  // A failing save must leave an existing target file with its old contents.
  testing::WriteFileText(folder_.File("keep.f7"), "original");
  EXPECT_EQ(MessageOf([&] { loader_.SaveToFile(folder_.File("keep.f7"), "F7", bitmap, {}); }),
            "Error writing image file: 7");
  EXPECT_EQ(testing::ReadFileText(folder_.File("keep.f7")), "original");
  // No temporary file of the failed save is left beside the target.
  const auto entries = std::distance(std::filesystem::directory_iterator(folder_.Path()), {});
  EXPECT_EQ(entries, 3);  // fake.so, out.sav, keep.f7
}

// A library that only saves adds to the save filter and to CanSave, and leaves the load side
// empty.
TEST(ImageDLLLoaderFilters, SaveOnlyLibraryAddsSaveFormatsButNoLoadFormats) {
  FakePluginFolder folder;
  folder.Add("fake_save_only", "saver.so");
  TImageDLLLoader loader;
  TNotes notes;
  ASSERT_TRUE(loader.LoadPlugins(folder.Path(), notes.Notify()));
  EXPECT_EQ(loader.GetLoadFilter(), "");
  // A filter entry is "description|patterns", with the patterns joined by ';'.
  EXPECT_EQ(loader.GetSaveFilter(), "Saved (*.sav)|*.sav;*.f7");
  EXPECT_FALSE(loader.CanLoad("SAV"));
  EXPECT_TRUE(loader.CanSave("SAV"));
}

// Two libraries' filters are joined with a single '|'. CanLoad matches whole extensions only, so
// "PA" is not taken as a prefix of "PAL".
TEST(ImageDLLLoaderFilters, FiltersOfSeveralLibrariesJoinWithOneBar) {
  FakePluginFolder folder;
  folder.Add("fake_format", "a.so");
  folder.Add("fake_save_only", "b.so");
  TImageDLLLoader loader;
  TNotes notes;
  loader.LoadPlugins(folder.Path(), notes.Notify());
  EXPECT_EQ(loader.GetSaveFilter(), "Saved (*.sav)|*.sav;*.f7|Saved (*.sav)|*.sav;*.f7");
  EXPECT_TRUE(loader.CanLoad("PAL"));
  EXPECT_FALSE(loader.CanLoad("PA"));
}

// All five files are reported as tried, and only good.so is kept. The refusal reasons are expected
// in the sorted order of the file names.
TEST(ImageDLLLoaderRefusals, UnsafeOrIncompleteLibrariesAreSkippedWithAReason) {
  FakePluginFolder folder;
  folder.Add("fake_format", "good.so");
  folder.Add("fake_no_free", "nofree.so");
  folder.Add("fake_old_version", "old.so");
  // Mode 0664 gives the group write access, which is enough for the refusal.
  chmod(folder.Add("fake_format", "shared.so").c_str(), 0664);
  testing::WriteFileText(folder.File("notalibrary.so"), "text");
  TImageDLLLoader loader;
  TNotes notes;
  EXPECT_TRUE(loader.LoadPlugins(folder.Path(), notes.Notify()));
  EXPECT_EQ(loader.LibraryCount(), 1);
  ASSERT_EQ(notes.tried.size(), 5U);
  ASSERT_EQ(notes.refused.size(), 4U);
  EXPECT_NE(notes.refused[0].find("nofree.so - The library does not export LibFreeImage"), std::string::npos);
  // Only the file name is checked here, because the reason text comes from the dynamic loader.
  EXPECT_NE(notes.refused[1].find("notalibrary.so - "), std::string::npos);
  EXPECT_NE(notes.refused[2].find("old.so - The library has interface version 0"), std::string::npos);
  EXPECT_NE(notes.refused[3].find("shared.so is writable by other users"), std::string::npos);
}

// When the folder itself is writable by others, LoadPlugins returns false before any library in it
// is tried.
TEST(ImageDLLLoaderRefusals, NothingIsLoadedFromAWorldWritableFolder) {
  FakePluginFolder folder;
  folder.Add("fake_format", "good.so");
  chmod(folder.Path().c_str(), 0777);
  TImageDLLLoader loader;
  TNotes notes;
  EXPECT_FALSE(loader.LoadPlugins(folder.Path(), notes.Notify()));
  EXPECT_EQ(loader.LibraryCount(), 0);
  EXPECT_TRUE(notes.tried.empty());
  ASSERT_EQ(notes.refused.size(), 1U);
  EXPECT_NE(notes.refused[0].find("is writable by other users"), std::string::npos);
  // Puts the folder back to owner-only access before the test ends.
  chmod(folder.Path().c_str(), 0700);
}

TEST(ImageDLLLoaderRegistry, PluginLoaderIsRegisteredFirst) {
  // The comparison is between addresses: the first registered loader must be the very object
  // ImageDLLLoader() returns.
  EXPECT_EQ(&BitmapLoaders().Item(0), static_cast<TBitmapLoader*>(&ImageDLLLoader()));
}

}  // namespace
}  // namespace pixtrel
