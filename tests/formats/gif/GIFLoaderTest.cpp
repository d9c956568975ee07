#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "formats/gif/GIFInterlace.h"
#include "formats/gif/GIFLoader.h"
#include "formats/gif/GIFWriter.h"
#include "image/LinearBitmap.h"
#include "image/LoadLimits.h"
#include "image/LoaderRegistry.h"
#include "streams/MemBlockStream.h"
#include "streams/MemStream.h"
#include "support/ErrorMessage.h"
#include "support/Files.h"
#include "support/RgbPixels.h"
#include "support/RunTool.h"
#include "support/StreamBytes.h"
#include "support/TempDir.h"

using namespace pixtrel;
using pixtrel::testing::MessageOf;
using pixtrel::testing::ParsePnm;
using pixtrel::testing::RgbOf;
using pixtrel::testing::TempDir;

namespace {

const std::string kData = std::string(PIXTREL_TEST_DATA) + "/gif/";

using TBytes = std::vector<uint8_t>;

TBytes Fixture(const std::string& name) { return pixtrel::testing::ReadFileBytes(kData + name); }

// Loads through the registry's loader; returns what the load found.
TGIFLoadFindings LoadBytes(const TBytes& bytes, TLinearBitmap& bitmap) {
  TMemBlockStream stream(static_cast<const void*>(bytes.data()), static_cast<int32_t>(bytes.size()));
  return *GIFLoader().LoadFromStream(stream, "GIF", bitmap, {}).Find<TGIFLoadFindings>();
}

TBytes SaveBytes(const TLinearBitmap& bitmap) {
  TMemStream stream;
  GIFLoader().SaveToStream(stream, "GIF", bitmap, {});
  return pixtrel::testing::StreamBytes(stream);
}

// What Pillow read from a fixture (the record make_fixtures.py writes).
struct TPillowDecode {
  int width = 0;
  int height = 0;
  std::vector<TPaletteEntry> palette;
  int transparency = -1;
  TBytes indexes;
};

TPillowDecode ReadExpectation(const std::string& name) {
  const TBytes bytes = Fixture(name + ".expect");
  size_t at = 0;
  auto u16 = [&]() {
    const int value = bytes.at(at) | (bytes.at(at + 1) << 8);
    at += 2;
    return value;
  };
  TPillowDecode decode;
  decode.width = u16();
  decode.height = u16();
  const int count = u16();
  for (int i = 0; i < count; ++i, at += 3) decode.palette.push_back({bytes.at(at + 2), bytes.at(at + 1), bytes.at(at)});
  const int transparency = u16();
  decode.transparency = transparency == 0xFFFF ? -1 : transparency;
  decode.indexes.assign(bytes.begin() + static_cast<ptrdiff_t>(at), bytes.end());
  return decode;
}

bool SameEntry(const TPaletteEntry& a, const TPaletteEntry& b) {
  return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
}

// A fixture, the part of its logical screen its first image covers, and the index of the rest.
struct TFixtureCase {
  const char* name;
  int screenWidth, screenHeight;
  int frameLeft, frameTop;
  int background;
};

void PrintTo(const TFixtureCase& c, std::ostream* out) { *out << c.name; }

class GIFFixture : public ::testing::TestWithParam<TFixtureCase> {};

// Every fixture loads to Pillow's indexes and palette. Pillow grows its canvas for an image
// that reaches past the logical screen; we clip to the screen and fill the uncovered part with
// the background index, so only the covered part is compared with Pillow.
TEST_P(GIFFixture, LoadsToPillowsIndexesAndPalette) {
  const TFixtureCase& c = GetParam();
  const TPillowDecode pillow = ReadExpectation(std::string(c.name).substr(0, std::string(c.name).size() - 4));
  TLinearBitmap bitmap;
  const TGIFLoadFindings found = LoadBytes(Fixture(c.name), bitmap);
  ASSERT_EQ(bitmap.PixelFormat(), TPixelFormat::Indexed8);
  ASSERT_EQ(bitmap.Width(), c.screenWidth);
  ASSERT_EQ(bitmap.Height(), c.screenHeight);

  for (int y = 0; y < c.screenHeight; ++y)
    for (int x = 0; x < c.screenWidth; ++x) {
      const int ours = bitmap.Row(y)[x];
      if (x < c.frameLeft || y < c.frameTop) {
        EXPECT_EQ(ours, c.background) << "uncovered pixel " << x << "," << y;
      } else {
        ASSERT_LT(x, pillow.width);
        ASSERT_LT(y, pillow.height);
        EXPECT_EQ(ours, pillow.indexes[size_t(y) * pillow.width + x]) << "pixel " << x << "," << y;
      }
    }
  for (int i = 0; i < kPaletteEntryCount; ++i) {
    const TPaletteEntry expected = i < int(pillow.palette.size()) ? pillow.palette[i] : TPaletteEntry{0, 0, 0};
    EXPECT_TRUE(SameEntry(bitmap.Palette()[i], expected)) << "palette entry " << i;
  }
  const int32_t expectedColor =
      pillow.transparency < 0 ? -1 : int32_t(PaletteEntryColor(pillow.palette.at(size_t(pillow.transparency))));
  EXPECT_EQ(found.TransparentColor, expectedColor);
}

INSTANTIATE_TEST_SUITE_P(Writers, GIFFixture,
                         ::testing::Values(TFixtureCase{"pillow_palette.gif", 13, 19, 0, 0, 0},
                                           TFixtureCase{"pillow_transparent.gif", 13, 19, 0, 0, 0},
                                           TFixtureCase{"im_colour.gif", 13, 19, 0, 0, 0},
                                           TFixtureCase{"im_interlaced.gif", 13, 19, 0, 0, 0},
                                           TFixtureCase{"im_grey.gif", 13, 19, 0, 0, 0},
                                           TFixtureCase{"gifbuild_offset.gif", 9, 6, 4, 3, 2},
                                           TFixtureCase{"gifbuild_interlaced.gif", 13, 19, 0, 0, 0},
                                           TFixtureCase{"nomap.gif", 13, 19, 0, 0, 0},
                                           TFixtureCase{"wide_codes.gif", 80, 60, 0, 0, 0}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           return name.substr(0, name.size() - 4);
                         });

TEST(GIFLoader, RegisteredForGifWithItsFilter) {
  EXPECT_EQ(&BitmapLoaders().FindLoader("GIF"), &GIFLoader());
  EXPECT_EQ(&BitmapLoaders().FindSaver("GIF"), &GIFLoader());
  EXPECT_EQ(GIFLoader().GetLoadFilter(), "Graphics Interchange Format (*.gif)|*.gif");
  EXPECT_EQ(GIFLoader().GetSaveFilter(), GIFLoader().GetLoadFilter());
}

TEST(GIFInterlace, PassesCoverEveryRowOnceInTheirOrder) {
  std::vector<int32_t> rows;
  for (int32_t r = 0; r < 10; ++r) rows.push_back(gif::InterlacedRow(r, 10));
  EXPECT_EQ(rows, (std::vector<int32_t>{0, 8, 4, 2, 6, 1, 3, 5, 7, 9}));
  for (int32_t height = 1; height <= 40; ++height) {
    std::set<int32_t> seen;
    for (int32_t r = 0; r < height; ++r) seen.insert(gif::InterlacedRow(r, height));
    EXPECT_EQ(int32_t(seen.size()), height);
    EXPECT_EQ(*seen.rbegin(), height - 1);
  }
}

// --- Bad input ----------------------------------------------------------------------------

// The offset of the first image's compressed data (after the descriptor and the code size).
size_t ImageDataOffset(const TBytes& file) {
  size_t at = 13;
  if (file[10] & 0x80) at += 3 * (2u << (file[10] & 7));
  while (file.at(at) == 0x21) {  // extensions: introducer, label, sub-blocks
    at += 2;
    while (file.at(at) != 0) at += 1 + file[at];
    ++at;
  }
  EXPECT_EQ(file.at(at), 0x2C);
  at += 10;
  if (file[at - 1] & 0x80) at += 3 * (2u << (file[at - 1] & 7));
  return at + 1;
}

TEST(GIFLoader, TruncatedFileRaisesAndKeepsTheBitmap) {
  const TBytes whole = Fixture("im_colour.gif");
  const size_t data = ImageDataOffset(whole);
  TLinearBitmap bitmap(3, 2, TPixelFormat::Bgr24);
  for (size_t cut : {size_t{0}, size_t{5}, size_t{12}, size_t{40}, data - 1, data + 1, data + 30, whole.size() - 3}) {
    const TBytes part(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(cut));
    try {
      LoadBytes(part, bitmap);
      ADD_FAILURE() << "no error at cut " << cut;
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), "Read less than expected") << "cut at " << cut;
    }
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::Bgr24);
  }
}

// The compressed data stops (block terminator) before the image is complete, or starts with
// codes wider than the format allows.
TEST(GIFLoader, BrokenCompressedDataRaises) {
  TBytes file = Fixture("im_colour.gif");
  const size_t data = ImageDataOffset(file);
  ASSERT_GT(file[data], 8);
  file[data] = 8;  // a first sub-block of 8 bytes
  file.resize(data + 9);
  file.push_back(0);     // block terminator
  file.push_back(0x3B);  // trailer
  TLinearBitmap bitmap;
  EXPECT_EQ(MessageOf([&] { LoadBytes(file, bitmap); }), "Error in bitmap data");
  TBytes wideCodes = Fixture("im_colour.gif");
  wideCodes[data - 1] = 12;  // LZW codes start wider than the format's 12 bits
  EXPECT_EQ(MessageOf([&] { LoadBytes(wideCodes, bitmap); }),
            "Error in bitmap data (an LZW minimum code size of 12 bits, above the largest GIF allows, 11)");
  EXPECT_FALSE(bitmap.HasImage());
}

// Data with a minimum code size above 8 (wide_codes.gif, 11) are read by our own decoder; it
// fails as giflib does on data that are broken or cut short.
TEST(GIFLoader, WideCodeDataThatAreBrokenRaise) {
  const TBytes whole = Fixture("wide_codes.gif");
  const size_t data = ImageDataOffset(whole);
  ASSERT_EQ(whole[data - 1], 11);
  ASSERT_EQ(whole[data], 255);
  TBytes endsEarly(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(data + 1 + 100));
  endsEarly[data] = 100;  // one sub-block of 100 bytes, then the terminator
  endsEarly.insert(endsEarly.end(), {0, 0x3B});
  // The first code after the clear code (bits 12 to 23) names index 300, beyond 8 bits.
  TBytes bigIndex = whole;
  bigIndex[data + 2] = static_cast<uint8_t>((bigIndex[data + 2] & 0x0F) | (300 & 0x0F) << 4);
  bigIndex[data + 3] = 300 >> 4;
  // The second code names a table entry that does not exist yet.
  TBytes unknownCode = whole;
  unknownCode[data + 5] = 0xFF;
  unknownCode[data + 6] = 0xFF;
  struct TCase {
    const char* what;
    TBytes bytes;
    const char* message;
  } cases[] = {
      {"cut in its data", TBytes(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(data + 600)),
       "Read less than expected"},
      {"data end before the image", endsEarly, "Error in bitmap data"},
      {"index above 255", bigIndex, "Error in bitmap data"},
      {"code beyond the table", unknownCode, "Error in bitmap data"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TLinearBitmap bitmap(3, 2, TPixelFormat::Bgr24);
    EXPECT_EQ(MessageOf([&] { LoadBytes(c.bytes, bitmap); }), c.message);
    EXPECT_EQ(bitmap.Width(), 3);
  }
}

TEST(GIFLoader, RefusesWhatIsNotAGifOrHasNoImage) {
  TLinearBitmap bitmap;
  TBytes notGif = Fixture("im_colour.gif");
  notGif[0] = 'J';
  EXPECT_EQ(MessageOf([&] { LoadBytes(notGif, bitmap); }), "Unsupported file format");
  // Header and screen only, then the trailer.
  const TBytes noImage{'G', 'I', 'F', '8', '9', 'a', 4, 0, 4, 0, 0, 0, 0, 0x3B};
  EXPECT_EQ(MessageOf([&] { LoadBytes(noImage, bitmap); }), "Unsupported file format");
  TBytes emptyScreen = Fixture("im_colour.gif");
  emptyScreen[6] = emptyScreen[7] = 0;
  EXPECT_EQ(MessageOf([&] { LoadBytes(emptyScreen, bitmap); }), "Unsupported file format");
  EXPECT_FALSE(bitmap.HasImage());
}

// A header may declare a screen of up to 65535 x 65535 pixels in a few bytes.
TEST(GIFLoader, ScreenSizeIsBoundedByTheData) {
  TBytes huge = Fixture("im_colour.gif");
  huge[6] = huge[7] = huge[8] = huge[9] = 0xFF;
  TLinearBitmap bitmap;
  EXPECT_EQ(MessageOf([&] { LoadBytes(huge, bitmap); }), "Unsupported file format");

  const TLoadLimits saved = CurrentLoadLimits();
  SetLoadLimits({100, saved.MaxPixelsPerInputByte});
  EXPECT_EQ(MessageOf([&] { LoadBytes(Fixture("im_colour.gif"), bitmap); }), "Out of memory");
  SetLoadLimits(saved);
  EXPECT_FALSE(bitmap.HasImage());
}

// --- Writing ------------------------------------------------------------------------------

TLinearBitmap PaletteImage(int32_t width, int32_t height, int highestColoredEntry) {
  TLinearBitmap image(width, height, TPixelFormat::Indexed8);
  TPaletteEntry* palette = image.Palette();
  for (int i = 0; i < kPaletteEntryCount; ++i) {
    const auto level = static_cast<uint8_t>(i * 7 + 20);
    palette[i] =
        i <= highestColoredEntry ? TPaletteEntry{level, uint8_t(255 - level), uint8_t(i)} : TPaletteEntry{0, 0, 0};
  }
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) image.Row(y)[x] = static_cast<uint8_t>((x + 3 * y) % (highestColoredEntry + 1));
  return image;
}

// giftext's "BitsPerPixel" of the screen's colour table.
int GiftextTableBits(const std::string& path) {
  const std::string text = pixtrel::testing::RunTool({"giftext", path});
  const size_t at = text.find("BitsPerPixel = ");
  return at == std::string::npos ? -1 : std::stoi(text.substr(at + 15));
}

struct TTableCase {
  int highestColoredEntry;
  int tableBits;
};

void PrintTo(const TTableCase& c, std::ostream* out) { *out << "highest entry " << c.highestColoredEntry; }

class GIFTableSize : public ::testing::TestWithParam<TTableCase> {};

// The table holds 2, 16 or 256 colours by the highest entry that is not black; giftext reads
// what we wrote, and ImageMagick decodes the same colours as we do.
TEST_P(GIFTableSize, TableFollowsTheHighestColoredEntry) {
  const TTableCase& c = GetParam();
  const TLinearBitmap image = PaletteImage(37, 23, c.highestColoredEntry);
  EXPECT_EQ(GIFColorTableSize(image.Palette()), 1 << c.tableBits);
  TempDir folder;
  const std::string path = folder.File("table.gif");
  pixtrel::testing::WriteFileBytes(path, SaveBytes(image));
  EXPECT_EQ(GiftextTableBits(path), c.tableBits);

  TLinearBitmap back;
  LoadBytes(pixtrel::testing::ReadFileBytes(path), back);
  EXPECT_EQ(RgbOf(back).rgb, RgbOf(image).rgb);
  EXPECT_EQ(ParsePnm(pixtrel::testing::RunTool({"convert", path, "ppm:-"})).rgb, RgbOf(image).rgb);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GIFTableSize,
                         ::testing::Values(TTableCase{0, 1}, TTableCase{1, 1}, TTableCase{2, 4}, TTableCase{15, 4},
                                           TTableCase{16, 8}, TTableCase{255, 8}));

// Pixels of black entries above the table take the table's nearest colour.
TEST(GIFWriter, IndexesAboveTheTableTakeTheNearestColor) {
  TLinearBitmap image(4, 1, TPixelFormat::Indexed8);
  TPaletteEntry* palette = image.Palette();
  for (int i = 0; i < kPaletteEntryCount; ++i) palette[i] = {0, 0, 0};
  palette[0] = {255, 255, 255};
  const uint8_t indexes[] = {0, 1, 200, 37};
  std::copy(std::begin(indexes), std::end(indexes), image.Row(0));
  TLinearBitmap back;
  LoadBytes(SaveBytes(image), back);
  EXPECT_EQ(std::vector<uint8_t>(back.Row(0), back.Row(0) + 4), (std::vector<uint8_t>{0, 1, 1, 1}));
}

TEST(GIFWriter, RefusesEmptyAndOversizedImages) {
  EXPECT_EQ(MessageOf([] { SaveBytes(TLinearBitmap()); }), "Invalid bitmap size");
  EXPECT_EQ(MessageOf([] { SaveBytes(TLinearBitmap(65536, 1, TPixelFormat::Indexed8)); }), "Invalid bitmap size");
  EXPECT_NO_THROW(SaveBytes(TLinearBitmap(65535, 1, TPixelFormat::Indexed8)));
}

double Psnr(const std::string& a, const std::string& b) {
  EXPECT_EQ(a.size(), b.size());
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const double d = double(uint8_t(a[i])) - double(uint8_t(b[i]));
    sum += d * d;
  }
  return 10 * std::log10(255.0 * 255.0 * double(a.size()) / sum);
}

// True colour is reduced to an optimised 256-colour palette with Floyd-Steinberg diffusion: as
// good as ImageMagick's own reduction with the same diffusion, within 1 dB.
TEST(GIFWriter, TrueColorQualityMatchesImageMagick) {
  const std::string rose = std::string(PIXTREL_TEST_DATA) + "/colour/rose.png";
  BitmapLoaders();  // the PNG reader for the photo
  TLinearBitmap photo;
  photo.LoadFromFile(rose);
  ASSERT_EQ(photo.PixelFormat(), TPixelFormat::Bgr24);
  const std::string source = RgbOf(photo).rgb;

  TempDir folder;
  const std::string ours = folder.File("ours.gif");
  pixtrel::testing::WriteFileBytes(ours, SaveBytes(photo));
  EXPECT_EQ(GiftextTableBits(ours), 8);
  TLinearBitmap oursBack;
  LoadBytes(pixtrel::testing::ReadFileBytes(ours), oursBack);
  ASSERT_EQ(oursBack.PixelFormat(), TPixelFormat::Indexed8);

  const std::string theirs = folder.File("theirs.gif");
  ASSERT_EQ(
      pixtrel::testing::RunToolWithStatus({"convert", rose, "-dither", "FloydSteinberg", "-colors", "256", theirs})
          .exitCode,
      0);
  TLinearBitmap theirsBack;
  LoadBytes(pixtrel::testing::ReadFileBytes(theirs), theirsBack);

  const double oursPsnr = Psnr(RgbOf(oursBack).rgb, source);
  const double theirsPsnr = Psnr(RgbOf(theirsBack).rgb, source);
  EXPECT_GT(oursPsnr, theirsPsnr - 1.0) << "ours " << oursPsnr << " dB, ImageMagick " << theirsPsnr << " dB";
}

}  // namespace
