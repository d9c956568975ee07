/*
 * Checks reading and writing of ICO and CUR files. It compares files from other writers with
 * reference PNGs, round-trips pictures through TIconList and ICOLoader, and covers colour-depth
 * choice, hot spots, the user's choice of image and transparent colour, alpha drawing, messages
 * for damaged files, and the registry entries. Load, Save and SaveWithLoader wrap byte vectors in
 * memory streams, so every test works on plain bytes. ReadReference turns a PNG into the RGB and
 * alpha that a loaded icon should show. It paints kMagenta behind fully transparent pixels, which
 * is the same colour Load passes as transparent by default, so the two agree.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "formats/ico/ICOLoader.h"
#include "formats/ico/IconList.h"
#include "formats/png/PNGLoader.h"
#include "image/LinearBitmap.h"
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
using pixtrel::testing::TRgbImage;

namespace {

// Each fixture name below is appended to this directory, and the PNG references sit beside the
// icons under the same base name.
const std::string kData = std::string(PIXTREL_TEST_DATA) + "/ico/";
// Default transparent colour for every Load call, and the colour ReadReference paints behind
// alpha-0 pixels, so decoded and reference pictures can be compared directly.
constexpr TColor kMagenta = 0xFF00FF;

using TBytes = std::vector<uint8_t>;

// Decodes an ICO or CUR held in memory. When a choice is given, it picks the image and may replace
// transparent. The returned findings carry kind, hot spot and transparent colour.
TICOLoadFindings Load(const TBytes& bytes, TLinearBitmap& bitmap, TIconChoice* choice = nullptr,
                      TColor transparent = kMagenta) {
  // The stream reads straight from bytes, which must stay alive for the whole call; the size is
  // narrowed to int32_t.
  TMemBlockStream stream(static_cast<const void*>(bytes.data()), static_cast<int32_t>(bytes.size()));
  return LoadICO(stream, {transparent}, choice, bitmap);
}

// Serialises an icon list directly, without the loader's format conversion, and returns the file
// bytes.
TBytes Save(const TIconList& icons) {
  TMemStream stream;
  icons.SaveToStream(stream);
  return pixtrel::testing::StreamBytes(stream);
}

// Saves through the registered saver: ext selects ICO or CUR, and the icon options (transparent
// colour, hot spot) travel inside the generic save options.
TBytes SaveWithLoader(const TLinearBitmap& bitmap, const std::string& ext, const TICOSaveOptions& icon = {}) {
  TMemStream stream;
  TSaveOptions options;
  options.Put(icon);
  ICOLoader().SaveToStream(stream, ext, bitmap, options);
  return pixtrel::testing::StreamBytes(stream);
}

// What a reference PNG (RGBA) shows with magenta behind its fully transparent pixels, and its
// alpha values.
struct TReference {
  TRgbImage rgb;
  std::string alpha;
};

// Loads name.png with KeepExtras so alpha comes back in a separate AlphaBitmap; a PNG without one
// counts as fully opaque (255). Each alpha-0 pixel has its 3 RGB bytes replaced by magenta, at
// offset 3 * (y * width + x): for example, pixel (2, 1) of a 16-wide picture starts at byte 54.
TReference ReadReference(const std::string& name) {
  const TBytes bytes = pixtrel::testing::ReadFileBytes(kData + name + ".png");
  TMemBlockStream stream(static_cast<const void*>(bytes.data()), static_cast<int32_t>(bytes.size()));
  TLinearBitmap picture;
  TPNGLoadFindings found = LoadPNG(stream, TPNGLoadOptions{.KeepExtras = true}, picture);
  TReference reference{RgbOf(picture), {}};
  for (int32_t y = 0; y < picture.Height(); ++y)
    for (int32_t x = 0; x < picture.Width(); ++x) {
      const uint8_t a = found.AlphaBitmap ? found.AlphaBitmap->Row(y)[x] : 255;
      reference.alpha += static_cast<char>(a);
      if (a == 0) reference.rgb.rgb.replace(3 * (size_t(y) * picture.Width() + x), 3, "\xFF\x00\xFF", 3);
    }
  return reference;
}

// Collects byte 3 of each pixel in row order; for Bgrx32 results the test expects the loader's
// alpha there.
std::string FourthBytes(const TLinearBitmap& bitmap) {
  std::string bytes;
  for (int32_t y = 0; y < bitmap.Height(); ++y)
    for (int32_t x = 0; x < bitmap.Width(); ++x) bytes += static_cast<char>(bitmap.PixelAddress(x, y)[3]);
  return bytes;
}

// Each fixture is decoded and compared with the PNG of the same base name. The format column
// records what the loader must pick: few-bit palettes stay Indexed8, while alpha and PNG images
// become Bgrx32.
TEST(ICOLoader, FilesOfOtherWritersLoadWithTheirPixelsAndTransparency) {
  struct TCase {
    const char* file;
    TPixelFormat format;
    TIconKind kind;
    int32_t hotSpotX, hotSpotY;
  } cases[] = {
      {"icotool_1bit.ico", TPixelFormat::Indexed8, TIconKind::Icon, 0, 0},
      {"icotool_4bit.ico", TPixelFormat::Indexed8, TIconKind::Icon, 0, 0},
      {"icotool_8bit.ico", TPixelFormat::Bgr24, TIconKind::Icon, 0, 0},  // no magenta in its palette
      {"icotool_32bit.ico", TPixelFormat::Bgrx32, TIconKind::Icon, 0, 0},
      {"icotool_png.ico", TPixelFormat::Bgrx32, TIconKind::Icon, 0, 0},
      {"icotool_cursor.cur", TPixelFormat::Bgrx32, TIconKind::Cursor, 3, 7},
      {"im_24.ico", TPixelFormat::Bgrx32, TIconKind::Icon, 0, 0},
      {"pillow_png.ico", TPixelFormat::Bgrx32, TIconKind::Icon, 0, 0},
      {"split_idat.ico", TPixelFormat::Bgrx32, TIconKind::Icon, 0, 0},  // zlib trailer over two chunks
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.file);
    TLinearBitmap bitmap;
    const TICOLoadFindings found = Load(pixtrel::testing::ReadFileBytes(kData + c.file), bitmap);
    // Strips the extension at its last dot: "icotool_cursor.cur" gives "icotool_cursor".
    const std::string name = std::string(c.file).substr(0, std::string(c.file).rfind('.'));
    const TReference reference = ReadReference(name);
    EXPECT_EQ(bitmap.PixelFormat(), c.format);
    EXPECT_TRUE(RgbOf(bitmap) == reference.rgb);
    // Only Bgrx32 has a fourth byte to hold alpha, so the other formats are compared by RGB alone.
    if (c.format == TPixelFormat::Bgrx32) {
      EXPECT_EQ(FourthBytes(bitmap), reference.alpha);
    }
    EXPECT_EQ(found.Kind, c.kind);
    EXPECT_EQ(found.HotSpotX, c.hotSpotX);
    EXPECT_EQ(found.HotSpotY, c.hotSpotY);
  }
}

// A colour picture with magenta pixels on its diagonal.
TLinearBitmap ColorWithMagenta(int32_t width, int32_t height) {
  // Off the diagonal, the channels are x * 20, y * 30 and 99. For the 7 x 5 and 3 x 3 pictures
  // used here these stay at or below 120, so the uint8_t casts never wrap and no such pixel is
  // magenta by accident.
  TLinearBitmap bitmap(width, height, TPixelFormat::Bgr24);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      bitmap.SetPixelColor(x, y, x == y ? kMagenta : MakeColor(uint8_t(x * 20), uint8_t(y * 30), 99));
  return bitmap;
}

TEST(ICOLoader, ColorIconsStoreTheTransparentColorAsMaskedBlack) {
  const TLinearBitmap picture = ColorWithMagenta(7, 5);
  const TIconList icons = IconListOf(picture, TIconKind::Icon, kMagenta, 0, 0);
  const TIconImage& image = icons.Item(0);
  ASSERT_EQ(image.BitCount(), 24);
  // Pixel (2, 2) is magenta: mask row 2 from the bottom, colour bytes zero.
  EXPECT_TRUE(image.IsTransparent(2, 2));
  EXPECT_FALSE(image.IsTransparent(3, 2));
  // In a 24-bit row, pixel x = 2 occupies bytes 6 to 8.
  EXPECT_EQ(image.XorRow(2)[6] | image.XorRow(2)[7] | image.XorRow(2)[8], 0);

  TLinearBitmap back;
  Load(Save(icons), back);
  // Loading with the same transparent colour paints magenta back into masked pixels, so the RGB
  // equals the original exactly.
  EXPECT_TRUE(RgbOf(back) == RgbOf(picture));
}

// Needs icotool and python3 on the machine. icotool's listing checks the directory fields, and the
// Pillow script's PNM output must equal the picture's RGB, so masked pixels must come back as
// magenta there too.
TEST(ICOLoader, WrittenFilesAreListedAndDecodedAlikeByOtherTools) {
  pixtrel::testing::TempDir dir;
  TLinearBitmap palette(9, 4, TPixelFormat::Indexed8);
  // Indexes cycle through 0 to 11, so the highest visible index fits 4 bits; index 3 is magenta
  // and is not counted either way.
  for (int32_t i = 0; i < palette.Size(); ++i) palette.Pixels()[i] = static_cast<uint8_t>(i % 12);
  palette.Palette()[3] = {255, 0, 255};  // magenta: transparent
  // Transparent colour kMagenta and hot spot (4, 2); the hot spot appears only in the CUR listing,
  // while ICO listings show none.
  const TICOSaveOptions hotSpot{kMagenta, 4, 2};
  struct TCase {
    const TLinearBitmap picture;
    const char* ext;
    const char* listing;
  } cases[] = {
      {ColorWithMagenta(7, 5), "ICO", "--icon --index=1 --width=7 --height=5 --bit-depth=24 --palette-size=0"},
      {palette, "ICO", "--icon --index=1 --width=9 --height=4 --bit-depth=4 --palette-size=16"},
      {ColorWithMagenta(3, 3), "CUR",
       "--cursor --index=1 --width=3 --height=3 --bit-depth=24 --palette-size=0 --hotspot-x=4 --hotspot-y=2"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.listing);
    const std::string file = dir.File(std::string("ours.") + c.ext);
    pixtrel::testing::WriteFileBytes(file, SaveWithLoader(c.picture, c.ext, hotSpot));
    EXPECT_EQ(pixtrel::testing::RunTool({"icotool", "-l", file}), std::string(c.listing) + "\n");
    const std::string pillow = pixtrel::testing::RunTool({"/usr/bin/python3", kData + "decode_with_pillow.py", file});
    EXPECT_TRUE(ParsePnm(pillow) == RgbOf(c.picture));
  }
}

// Every pixel is 15 except pixel 0, which is index 200 and transparent. The highest visible index,
// 15, therefore fits 4 bits, giving a palette of 16 entries of 4 bytes = 64. The AND row holds 9
// bits in 2 bytes, padded to 4. Rows count from the bottom, so picture row 0 of 2 is row 1 here;
// its masked pixel is stored as index 0.
TEST(ICOLoader, PaletteImagesTakeTheSmallestDepthTheirVisibleIndexesAllow) {
  TLinearBitmap picture(9, 2, TPixelFormat::Indexed8);
  picture.Fill(15);
  picture.Pixels()[0] = 200;
  picture.Palette()[200] = {255, 0, 255};  // a transparent pixel does not count
  const TIconImage four = IconListOf(picture, TIconKind::Icon, kMagenta, 0, 0).Item(0);
  EXPECT_EQ(four.BitCount(), 4);
  EXPECT_EQ(four.PaletteSize(), 64);
  EXPECT_EQ(four.XorRowSize(), 8);  // 9 pixels of 4 bits = 5 bytes, padded to 8
  EXPECT_EQ(four.AndRowSize(), 4);
  EXPECT_TRUE(four.IsTransparent(0, 1));
  EXPECT_EQ(four.IndexAt(0, 1), 0);
  EXPECT_EQ(four.IndexAt(1, 1), 15);

  // Index 16 is visible and needs more than 4 bits, so the depth rises to 8 bits and the palette
  // to 256 entries of 4 bytes = 1024.
  picture.Pixels()[1] = 16;
  const TIconImage eight = IconListOf(picture, TIconKind::Icon, kMagenta, 0, 0).Item(0);
  EXPECT_EQ(eight.BitCount(), 8);
  EXPECT_EQ(eight.PaletteSize(), 1024);
  EXPECT_EQ(eight.Palette()[4 * 200], 0);  // the transparent entry is stored black
}

// Gray16 has no icon form, so it is written as 24-bit colour and loads back as Bgr24 with the same
// grey.
TEST(ICOLoader, FormatsItCannotHoldAreWrittenAsColorAndSizesAreCappedAt255) {
  TLinearBitmap gray(4, 3, TPixelFormat::Gray16);
  gray.Fill(0x80);
  TLinearBitmap back;
  Load(SaveWithLoader(gray, "ICO"), back);
  EXPECT_EQ(back.PixelFormat(), TPixelFormat::Bgr24);
  EXPECT_EQ(back.GetPixelColor(1, 1), MakeColor(0x80, 0x80, 0x80));

  // 255 is the largest side accepted. The 1 x 256 case shows that the height alone is enough to be
  // refused.
  TLinearBitmap largest(255, 255, TPixelFormat::Bgr24);
  largest.Fill(9);
  Load(SaveWithLoader(largest, "ICO"), back);
  EXPECT_EQ(back.Width(), 255);
  for (TLinearBitmap tooLarge :
       {TLinearBitmap(256, 256, TPixelFormat::Bgr24), TLinearBitmap(1, 256, TPixelFormat::Bgr24)})
    EXPECT_EQ(MessageOf([&] { SaveWithLoader(tooLarge, "ICO"); }), "Image is too large for icon");
}

// The cursor fixture has hot spot (3, 7). KeepIconFindings copies it into the next save's options,
// and the file written as CUR must carry it again.
TEST(ICOLoader, CursorsHandTheirHotSpotToTheNextSave) {
  const TBytes file = pixtrel::testing::ReadFileBytes(kData + "icotool_cursor.cur");
  TMemBlockStream cursor(static_cast<const void*>(file.data()), static_cast<int32_t>(file.size()));
  TLinearBitmap bitmap;
  const TLoadFindings loaded = ICOLoader().LoadFromStream(cursor, "CUR", bitmap, {});
  ASSERT_NE(loaded.Find<TICOLoadFindings>(), nullptr);
  TICOSaveOptions next;
  KeepIconFindings(*loaded.Find<TICOLoadFindings>(), next);
  EXPECT_EQ(next.HotSpotX, 3);
  bitmap.ConvertTo(TPixelFormat::Bgr24);
  const TBytes saved = SaveWithLoader(bitmap, "CUR", next);
  TLinearBitmap back;
  const TICOLoadFindings found = Load(saved, back);
  EXPECT_EQ(found.HotSpotX, 3);
  EXPECT_EQ(found.HotSpotY, 7);
}

// Records how many images were offered, hands back color through the reference, and returns answer
// as the chosen index; std::nullopt makes the load throw EAbort.
struct TScriptedChoice : TIconChoice {
  std::optional<int32_t> answer;
  TColor color = 0;
  int offered = 0;
  std::optional<int32_t> ChooseIcon(const TIconList& icons, TColor& transparent) override {
    offered = icons.Count();
    transparent = color;
    return answer;
  }
};

// Three 2 x 2 icons of 24 bits, each filled with its own grey.
TIconList ThreeIcons() {
  TIconList icons;
  icons.Kind = TIconKind::Icon;
  for (int i = 0; i < 3; ++i) {
    TIconImage& image = icons.Add(2, 2, 24);
    // Image i is filled with 10 * (i + 1), so images 0, 1 and 2 show 10, 20 and 30. All three
    // channels are equal, so the grey does not depend on byte order.
    std::fill(image.XorBits().begin(), image.XorBits().end(), static_cast<uint8_t>(10 * (i + 1)));
  }
  return icons;
}

TEST(ICOLoader, TheChoiceTakesAnImageAndItsTransparentColor) {
  const TBytes file = Save(ThreeIcons());
  TScriptedChoice choice;
  choice.answer = 1;
  choice.color = MakeColor(1, 2, 3);
  TLinearBitmap bitmap;
  const TICOLoadFindings found = Load(file, bitmap, &choice);
  // Index 1 gives grey 20, and the transparent colour returned by the choice is reported in the
  // findings.
  EXPECT_EQ(choice.offered, 3);
  EXPECT_EQ(bitmap.GetPixelColor(0, 0), MakeColor(20, 20, 20));
  EXPECT_EQ(found.TransparentColor, MakeColor(1, 2, 3));
  choice.answer = std::nullopt;
  EXPECT_THROW(Load(file, bitmap, &choice), EAbort);

  // The registry's loader asks the load's own questions; a load without them (a preview) takes
  // the first image.
  choice.answer = 2;
  TMemBlockStream stream(static_cast<const void*>(file.data()), static_cast<int32_t>(file.size()));
  // Without Questions in the options the choice is never asked, so the first image (grey 10) is
  // taken even though answer is 2.
  ICOLoader().LoadFromStream(stream, "ICO", bitmap, {});
  EXPECT_EQ(bitmap.GetPixelColor(0, 0), MakeColor(10, 10, 10));
  TLoadOptions asking;
  asking.Questions = &choice;
  // With Questions set, answer 2 selects grey 30 and the findings report ChosenIcon 2.
  const TLoadFindings loaded = ICOLoader().LoadFromStream(stream, "ICO", bitmap, asking);
  EXPECT_EQ(bitmap.GetPixelColor(0, 0), MakeColor(30, 30, 30));
  EXPECT_EQ(loaded.Find<TICOLoadFindings>()->ChosenIcon, 2);
}

TEST(ICOLoader, DrawingMixesPartlyTransparentPixelsByTheirAlpha) {
  TIconImage image(3, 1, 32);
  // Pixels are stored as B, G, R, A. Pixel 0 is opaque; pixel 1 has alpha 0 and is masked as well;
  // pixel 2 has B 200, G 100, R 0 and alpha 51. Over grey 100 that gives red (204 * 100 + 51 * 0)
  // / 255 = 80 and blue (204 * 100 + 51 * 200) / 255 = 120.
  const uint8_t pixels[12] = {10, 20, 30, 255, 10, 20, 30, 0, 200, 100, 0, 51};
  std::copy(pixels, pixels + 12, image.XorRow(0));
  image.SetTransparent(1, 0);
  TLinearBitmap canvas(4, 2, TPixelFormat::Bgr24);
  canvas.FillColor(MakeColor(100, 100, 100));
  // Drawn at (1, 1) on a 4 x 2 canvas, so the image covers x = 1 to 3 of row 1 only.
  DrawIconImage(image, 1, 1, canvas);
  EXPECT_EQ(canvas.GetPixelColor(0, 1), MakeColor(100, 100, 100));  // left of the image
  EXPECT_EQ(canvas.GetPixelColor(1, 1), MakeColor(30, 20, 10));     // opaque
  EXPECT_EQ(canvas.GetPixelColor(2, 1), MakeColor(100, 100, 100));  // masked
  // alpha 51 of 255: (204 * old + 51 * new) / 255 per channel
  EXPECT_EQ(canvas.GetPixelColor(3, 1), MakeColor(80, 100, 120));
  EXPECT_EQ(canvas.GetPixelColor(3, 0), MakeColor(100, 100, 100));  // the image has one row
}

TEST(ICOLoader, DamagedFilesFailOnlyWhenNoImageCouldBeRead) {
  const TBytes good = Save(ThreeIcons());
  // The third entry's width no longer matches its bitmap header.
  TBytes thirdDamaged = good;
  // The directory is a 6-byte header followed by 16-byte entries; byte 6 + 2 * 16 is the third
  // entry's width, set to 3 against its 2 x 2 bitmap header.
  thirdDamaged[6 + 2 * 16] = 3;
  TIconList icons;
  {
    TMemBlockStream stream(static_cast<const void*>(thirdDamaged.data()), static_cast<int32_t>(thirdDamaged.size()));
    EXPECT_EQ(MessageOf([&] { icons.LoadFromStream(stream); }), "Size mismatch in icon 2");
  }
  // The two images read before the error stay in the list.
  EXPECT_EQ(icons.Count(), 2);
  TScriptedChoice choice;
  choice.answer = 1;
  choice.color = kMagenta;
  TLinearBitmap bitmap;
  // The loader goes on with the images it could read, so the choice is offered two.
  Load(thirdDamaged, bitmap, &choice);
  EXPECT_EQ(choice.offered, 2);

  // Copies good and overwrites bytes from offset at onward; at() throws if the patch runs past the
  // end.
  auto patched = [&](size_t at, std::initializer_list<uint8_t> bytes) {
    TBytes file = good;
    for (uint8_t b : bytes) file.at(at++) = b;
    return file;
  };
  // The first image's data follows the header and three entries: 6 + 48 = 54.
  const size_t firstImage = 6 + 3 * 16;
  // Replaces the first image with a PNG signature and an IHDR whose big-endian width bytes 0x00
  // 0x00 0x04 0x01 give 1025 and whose height is 1.
  TBytes tinyPNG = patched(
      firstImage, {137, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0x04, 0x01, 0, 0, 0, 1});
  struct TCase {
    const char* what;
    TBytes bytes;
    const char* message;
  } cases[] = {
      {"first image damaged", patched(6, {3}), "Size mismatch in icon 0"},
      {"no images", patched(4, {0, 0}), "No icons in file"},
      {"16-bit image", patched(firstImage + 14, {16}), "Unsupported pixel format (16)"},
      {"PNG of 1025 pixels", tinyPNG, "Invalid bitmap size: 1025 x 1 (an icon image has at most 1024 pixels a side)"},
      {"offset past the end", patched(6 + 12, {0xFF, 0xFF, 0, 0}), "Read less than expected"},
      {"directory cut short", TBytes(good.begin(), good.begin() + 12), "Read less than expected"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TLinearBitmap untouched(1, 1, TPixelFormat::Bgr24);
    EXPECT_EQ(MessageOf([&] { Load(c.bytes, untouched); }), c.message);
    // A failed load must leave the caller's 1 x 1 bitmap as it was.
    EXPECT_EQ(untouched.Width(), 1);
  }
}

TEST(ICOLoader, RegistryReadsAndWritesBothKinds) {
  for (const char* ext : {"ICO", "CUR"}) {
    // Both extensions map to the same loader object, for loading and for saving.
    EXPECT_EQ(&BitmapLoaders().FindLoader(ext), &ICOLoader());
    EXPECT_EQ(&BitmapLoaders().FindSaver(ext), &ICOLoader());
  }
}

}  // namespace
