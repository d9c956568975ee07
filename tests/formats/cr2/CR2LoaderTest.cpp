#include <gtest/gtest.h>

#include <string>

#include "base/Exceptions.h"
#include "formats/cr2/CR2Loader.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "streams/MemBlockStream.h"
#include "support/ErrorMessage.h"
#include "support/Files.h"
#include "support/FixtureImages.h"
#include "support/RgbPixels.h"
#include "support/RunTool.h"

using namespace pixtrel;
using pixtrel::testing::MessageOf;
using pixtrel::testing::ParsePnm;
using pixtrel::testing::RgbOf;
using pixtrel::testing::RunTool;

namespace {

// Files built by tests/data/cr2/make_fixtures.py around one JPEG written by ImageMagick.
const std::string kData = std::string(PIXTREL_TEST_DATA) + "/cr2/";

TLinearBitmap LoadFixture(const std::string& name) { return pixtrel::testing::LoadFixtureImage("cr2/" + name); }

// ImageMagick's decode of the embedded JPEG, turned by its own rotation (none when 0).
pixtrel::testing::TRgbImage ImageMagickPicture(const std::string& rotation) {
  std::vector<std::string> command{"convert", kData + "picture.jpg"};
  if (rotation != "0") command.insert(command.end(), {"-rotate", rotation});
  command.push_back("ppm:-");
  return ParsePnm(RunTool(command));
}

}  // namespace

TEST(CR2Loader, FindsTheJPEGOfTheDirectoryChainAndTurnsItUpright) {
  const struct {
    const char* file;
    const char* rotation;  // ImageMagick's -rotate, clockwise in degrees
  } cases[] = {
      {"first_ifd.cr2", "0"},     {"second_ifd.cr2", "0"},     {"overwritten_tag.cr2", "0"},
      {"orientation6.cr2", "90"}, {"orientation8.cr2", "-90"},
  };
  for (const auto& c : cases) {
    const TLinearBitmap bitmap = LoadFixture(c.file);
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::Bgr24) << c.file;
    const pixtrel::testing::TRgbImage expected = ImageMagickPicture(c.rotation);
    ASSERT_EQ(expected.width, std::string(c.rotation) == "0" ? 24 : 10) << c.file;
    EXPECT_TRUE(RgbOf(bitmap) == expected) << c.file;
  }
  // Orientation 8 turns counter-clockwise: the picture's top-right quadrant (green) comes to the
  // top-left corner.
  EXPECT_EQ(LoadFixture("orientation8.cr2").GetPixelColor(0, 0) & 0xFF,
            LoadFixture("first_ifd.cr2").GetPixelColor(23, 0) & 0xFF);
}

// Every refusal leaves the caller's image as it was.
TEST(CR2Loader, RefusesWhatItCannotRead) {
  const auto file = [](const char* name) { return pixtrel::testing::ReadFileText(kData + name); };
  std::string damaged = file("first_ifd.cr2");
  damaged.replace(8, 200, 200, '\0');  // the JPEG's markers and tables
  const struct {
    std::string bytes;
    const char* message;  // "" for the JPEG reader's own
  } cases[] = {
      {file("big_endian.cr2"), "Unsupported file format"},
      {file("no_jpeg.cr2"), "Unsupported file format"},
      {file("cyclic.cr2"), "Unsupported file format"},  // ends when it comes back, not after a long time
      {file("self_loop.cr2"), "Unsupported file format"},
      {file("ifd_past_end.cr2"), "Read less than expected"},
      {file("strip_past_end.cr2"), "Read less than expected"},
      {std::string("II\x2b\0\x08\0\0\0", 8), "Unsupported file format"},
      {"II*", "Read less than expected"},
      {damaged, ""},
  };
  for (const auto& c : cases) {
    TMemBlockStream stream(static_cast<const void*>(c.bytes.data()), static_cast<int32_t>(c.bytes.size()));
    TLinearBitmap bitmap(2, 2, TPixelFormat::Indexed8);
    const std::string message = MessageOf([&] { LoadCR2(stream, bitmap); });
    if (*c.message != 0) {
      EXPECT_EQ(message, c.message);
    }
    EXPECT_NE(message, "");
    EXPECT_EQ(bitmap.Width(), 2) << message;
  }
}

TEST(CR2Loader, IsRegisteredForReadingOnly) {
  EXPECT_EQ(&BitmapLoaders().FindLoader("cr2"), &CR2Loader());
  EXPECT_EQ(MessageOf([] { BitmapLoaders().FindSaver("CR2"); }), "Unsupported file format: CR2");
}
