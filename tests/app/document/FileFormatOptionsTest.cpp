// The file-format options: what each sheet hands to its saver before a save, and the figures
// and the round trip of the sheets' "&Test".
#include <gtest/gtest.h>

#include "app/document/CompressionTest.h"
#include "app/document/FileFormatOptions.h"
#include "formats/ico/ICOLoader.h"
#include "formats/jpeg/JPEGLoader.h"
#include "formats/png/PNGLoader.h"
#include "image/LoaderRegistry.h"
#include "streams/MemStream.h"
#include "support/ErrorMessage.h"
#include "support/FixtureImages.h"
#include "support/RandomImages.h"

namespace pixtrel {
namespace {

using testing::MessageOf;
using testing::RandomImage;
using testing::SamePixels;

class FileFormatOptionsTest : public ::testing::Test {
protected:
  FileFormatOptionsTest() { BitmapLoaders(); }

  // The savers' options each test applies the sheets to.
  TSaverOptions savers_;
};

// Saves Image as PNG with Options into memory.
void SavePNG(TMemStream& file, const TLinearBitmap& image, const TSaverOptions& options) {
  // ForSave turns the held options into what PNGLoader's saver takes; "PNG" is the format name
  // passed along.
  PNGLoader().SaveToStream(file, "PNG", image, options.ForSave());
}

// Position -12 becomes tolerance 12, and filter index 7 becomes FilterMode 4. The key is the
// packed colour for a colour image, and index 17 for a palette image or for no image.
// SuggestedPalette and Gamma are reset on every apply.
TEST_F(FileFormatOptionsTest, PNGSheetSetsToleranceFilterAndTheKeyByImageFormat) {
  TPNGOptionsSheet sheet;
  sheet.qualityPosition = -12;
  sheet.filterIndex = 7;  // "Paeth"
  sheet.transparentKey = true;
  sheet.transparentColor = MakeColor(1, 2, 3);
  sheet.transparentIndex = 17;
  const TLinearBitmap color(4, 4, TPixelFormat::Bgr24);
  const TLinearBitmap palette(4, 4, TPixelFormat::Indexed8);
  struct Case {
    const TLinearBitmap* image;
    int32_t key;
  };
  for (const Case& c : {Case{&color, int32_t(MakeColor(1, 2, 3))}, Case{&palette, 17}, Case{nullptr, 17}}) {
    // Set before each apply, so the checks show the apply clears them.
    savers_.png.SuggestedPalette = std::make_shared<const TPalette>();
    savers_.png.Gamma = 0.5;
    ApplyPNGOptions(sheet, savers_.png, c.image, {});
    EXPECT_EQ(savers_.png.LossyTolerance, 12);
    EXPECT_EQ(savers_.png.FilterMode, 4);
    EXPECT_EQ(savers_.png.TransparentColor, c.key);
    EXPECT_EQ(savers_.png.SuggestedPalette, nullptr);
    EXPECT_EQ(savers_.png.Gamma, 0);
  }
  // No key gives -1, filter index 0 gives the try-all mode, and position 0 means tolerance 0,
  // captioned "Lossless".
  sheet.transparentKey = false;
  sheet.filterIndex = 0;
  sheet.qualityPosition = 0;
  ApplyPNGOptions(sheet, savers_.png, &color, {});
  EXPECT_EQ(savers_.png.TransparentColor, -1);
  EXPECT_EQ(savers_.png.FilterMode, TPNGSaveOptions::kFilterTryAll);
  EXPECT_EQ(savers_.png.LossyTolerance, 0);
  EXPECT_EQ(PNGQualityCaption(0), "Image quality: Lossless");
  EXPECT_EQ(PNGQualityCaption(-7), "Image quality: -7");
}

TEST_F(FileFormatOptionsTest, PNGAlphaChannelComesFromTheNamedWindowAndReachesTheFile) {
  const TLinearBitmap image = RandomImage(9, 5, TPixelFormat::Bgr24, 1);
  const TLinearBitmap alpha = RandomImage(9, 5, TPixelFormat::Indexed8, 2);
  // Only "mask.png" finds a window; any other name gives null.
  const TOpenImageLookup windows = [&](std::string_view name) { return name == "mask.png" ? &alpha : nullptr; };
  TFileFormatOptions options;
  options.png.alphaTransparency = true;
  options.png.alphaWindowName = "mask.png";
  ApplyFileFormatOptionsForSave(options, "PNG", image, windows, savers_);
  TMemStream file;
  SavePNG(file, image, savers_);
  // The stream is rewound before loading, or the reader would start at its end.
  file.Seek(0);
  TLinearBitmap loaded;
  const TPNGLoadFindings found = LoadPNG(file, {}, loaded);
  EXPECT_TRUE(SamePixels(loaded, image));
  ASSERT_NE(found.AlphaBitmap, nullptr);
  // The alpha channel read back from the file equals the named window's image.
  EXPECT_TRUE(SamePixels(*found.AlphaBitmap, alpha));

  // Without an image (the dialog's OK) the alpha channel is not looked up; with one, a name no
  // window has is refused.
  ApplyAllFileFormatOptions(options, {}, savers_);
  EXPECT_EQ(savers_.png.AlphaBitmap, nullptr);
  options.png.alphaWindowName = "gone.png";
  // A name no window has throws rather than saving without alpha.
  EXPECT_EQ(MessageOf([&] { ApplyFileFormatOptionsForSave(options, "PNG", image, windows, savers_); }),
            "Invalid PNG alpha channel defined in file format options");
}

TEST_F(FileFormatOptionsTest, EachExtensionGetsItsOwnSheetOnly) {
  // PNG, JPEG and ICO options are all set at once, so each check shows which sheet an extension
  // picks up.
  TFileFormatOptions options;
  options.png.qualityPosition = -5;
  options.jpeg.specify_size = true;
  options.jpeg.size_limit_kb = 3;
  options.ico = {MakeColor(9, 8, 7), 12, 256};
  const TLinearBitmap image(2, 2, TPixelFormat::Bgr24);

  savers_.png.LossyTolerance = 0;
  savers_.png.AlphaBitmap = std::make_shared<const TLinearBitmap>(image);
  ApplyFileFormatOptionsForSave(options, "MNG", image, {}, savers_);
  EXPECT_EQ(savers_.png.AlphaBitmap, nullptr);  // only the reset
  EXPECT_EQ(savers_.png.LossyTolerance, 0);

  savers_.jpeg.Quality = 55;
  // "JPEG", "CUR" and "BMP" leave the JPEG quality and the ICO hot spot alone: only "JPG" applies
  // the JPEG sheet, and only "ICO" the ICO sheet.
  for (const char* other : {"JPEG", "CUR", "BMP"}) ApplyFileFormatOptionsForSave(options, other, image, {}, savers_);
  EXPECT_EQ(savers_.jpeg.Quality, 55);
  EXPECT_NE(savers_.ico.HotSpotY, 256);
  ApplyFileFormatOptionsForSave(options, "JPG", image, {}, savers_);
  // A size limit gives quality 100 and a target of 3 kb, that is 3072 bytes.
  EXPECT_EQ(savers_.jpeg.Quality, 100);
  EXPECT_EQ(savers_.jpeg.TargetSize, 3 * 1024);
  ApplyFileFormatOptionsForSave(options, "ICO", image, {}, savers_);
  EXPECT_EQ(savers_.ico.TransparentColor, MakeColor(9, 8, 7));
  EXPECT_EQ(savers_.ico.HotSpotX, 12);
  EXPECT_EQ(savers_.ico.HotSpotY, 256);
  // ICOOptionsSheetOf reads the sheet back from the saver options, hot spot 256 included.
  const TICOOptionsSheet back = ICOOptionsSheetOf(savers_.ico);
  EXPECT_EQ(back.hotSpotY, 256);
  EXPECT_EQ(back.transparentColor, MakeColor(9, 8, 7));
}

// Example: 1536 bytes gives 1536/1024 = 1.5, rounded to "2 kb"; 1536/3000 = 51.2%; and 1536*8/1000
// pixels = 12.288 bits. 511 bytes gives 0.499, so "0 kb", while 512 gives 0.5, so "1 kb".
TEST_F(FileFormatOptionsTest, CompressionFiguresShowSizeRatioAndBitsPerPixel) {
  const TLinearBitmap color(100, 10, TPixelFormat::Bgr24);  // 3000 bytes uncompressed
  struct Case {
    int64_t bytes;
    const char* size;
    const char* ratio;
    const char* bits;
  };
  for (const Case& c : {Case{1536, "Compressed file size: 2 kb", "Ratio: 51.2%", "Bits per pixel: 12.2880"},
                        Case{511, "Compressed file size: 0 kb", "Ratio: 17.0%", "Bits per pixel: 4.0880"},
                        Case{512, "Compressed file size: 1 kb", "Ratio: 17.1%", "Bits per pixel: 4.0960"}}) {
    const TCompressionFigures figures = CompressionFiguresOf(c.bytes, color);
    EXPECT_EQ(figures.fileSize, c.size);
    EXPECT_EQ(figures.ratio, c.ratio);
    EXPECT_EQ(figures.bitsPerPixel, c.bits);
  }
  // One byte per pixel for a palette image; the decimal is rounded, not cut.
  EXPECT_EQ(CompressionFiguresOf(6, TLinearBitmap(3, 3, TPixelFormat::Indexed8)).ratio, "Ratio: 66.7%");
}

TEST_F(FileFormatOptionsTest, TestEncodesWithTheCurrentOptionsAndDecodesTheResult) {
  const TLinearBitmap image = RandomImage(40, 30, TPixelFormat::Bgr24, 3);
  // The default PNG sheet is lossless, so the decoded image equals the original, and the size
  // equals a direct save.
  ApplyPNGOptions(TPNGOptionsSheet{}, savers_.png, &image, {});
  TCompressionTest png = RunCompressionTest(image, "PNG", savers_);
  EXPECT_TRUE(SamePixels(png.decoded, image));
  TMemStream file;
  SavePNG(file, image, savers_);
  EXPECT_EQ(png.bytes, file.Size());

  TJPEGOptionsSheet jpeg;
  jpeg.quality = 95;
  ApplyJPEGOptions(jpeg, savers_.jpeg);
  const TCompressionTest fine = RunCompressionTest(image, "JPG", savers_);
  jpeg.quality = 5;
  ApplyJPEGOptions(jpeg, savers_.jpeg);
  const TCompressionTest coarse = RunCompressionTest(image, "JPG", savers_);
  // Lower quality gives a smaller file; the decoded image keeps its size but its pixels differ.
  EXPECT_LT(coarse.bytes, fine.bytes);
  EXPECT_EQ(coarse.decoded.Width(), 40);
  EXPECT_EQ(coarse.decoded.Height(), 30);
  EXPECT_FALSE(SamePixels(coarse.decoded, image));
  // The compression test refuses BMP with this message.
  EXPECT_EQ(MessageOf([&] { RunCompressionTest(image, "BMP", savers_); }), "Unsupported file format: BMP");
}

}  // namespace
}  // namespace pixtrel
