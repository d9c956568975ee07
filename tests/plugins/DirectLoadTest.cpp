// Libraries that decode straight into the host's bitmap (LibLoadImageInto): the same images as
// through the library's own container, nothing given back to LibFreeImage, and a library that
// misuses the host's memory refused without harm to the image it would replace.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/LinearBitmap.h"
#include "plugins/FakePluginFolder.h"
#include "plugins/ImageDLLLoader.h"
#include "support/ErrorMessage.h"

namespace pixtrel {
namespace {

using testing::FakePluginFolder;
using testing::FreeCount;
using testing::MessageOf;

// One folder per variant, so the copying and the direct library answer for the same extensions.
struct TLoadedVariant {
  explicit TLoadedVariant(const std::string& variant) {
    library = folder.Add(variant, "fake.so");
    EXPECT_TRUE(loader.LoadPlugins(folder.Path(), [](const std::string&, const std::string&) {}));
  }
  void Load(const std::string& ext, TLinearBitmap& bitmap) {
    loader.LoadFromFile(folder.File("image." + ext), ext, bitmap, {});
  }
  FakePluginFolder folder;
  TImageDLLLoader loader;
  std::string library;
};

std::vector<uint8_t> Bytes(const TLinearBitmap& bitmap) { return {bitmap.Pixels(), bitmap.Pixels() + bitmap.Size()}; }

TEST(DirectPluginLoad, GivesTheImagesOfTheCopyingPathWithoutGivingMemoryBack) {
  TLoadedVariant copying("fake_format");
  TLoadedVariant direct("fake_direct");
  for (const char* ext : {"YC", "PAL"}) {
    SCOPED_TRACE(ext);
    TLinearBitmap copied;
    TLinearBitmap decoded;
    copying.Load(ext, copied);
    direct.Load(ext, decoded);
    ASSERT_EQ(decoded.PixelFormat(), copied.PixelFormat());
    ASSERT_EQ(decoded.Width(), copied.Width());
    EXPECT_EQ(Bytes(decoded), Bytes(copied));
    if (copied.PixelFormat() == TPixelFormat::Indexed8) {
      EXPECT_EQ(decoded.Palette()[200], (TPaletteEntry{200, 55, 7}));
    }
  }
  EXPECT_EQ(FreeCount(copying.library), 2);
  EXPECT_EQ(FreeCount(direct.library), 0);
}

TEST(DirectPluginLoad, MisuseOfTheHostsMemoryIsRefusedAndTheImageKept) {
  TLoadedVariant direct("fake_direct");
  struct TCase {
    const char* ext;
    const char* message;
  };
  const std::vector<TCase> cases = {
      {"F7", "Error in bitmap data: 7"}, {"BIG", "Error in bitmap data"},  {"TWICE", "Error in bitmap data"},
      {"MOVE", "Error in bitmap data"},  {"NONE", "Error in bitmap data"},
  };
  TLinearBitmap bitmap(3, 3, TPixelFormat::Bgr24);
  bitmap.Fill(9);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.ext);
    EXPECT_EQ(MessageOf([&] { direct.Load(c.ext, bitmap); }), c.message);
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Pixels()[0], 9);
  }
  EXPECT_EQ(FreeCount(direct.library), 0);
}

}  // namespace
}  // namespace pixtrel
