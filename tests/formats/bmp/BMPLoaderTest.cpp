/*
 * Tests the BMP loader and writer against reference decodes. Files from other tools and hand-made
 * ones must load to the same RGB triples as the PPM that ImageMagick made of them, malformed files
 * must raise a given message, and written files must have an exact byte layout and decode alike in
 * ImageMagick and Pillow. LoadBytes loads from an in-memory block and SaveBytes saves into a
 * memory stream. AsRgb flattens any loaded bitmap to RGB, so indexed and 24-bit results compare
 * the same way. Tests needing external programs skip when those are absent.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "base/TemporaryStorage.h"
#include "formats/bmp/BMPLoader.h"
#include "formats/bmp/BMPPixels.h"
#include "formats/bmp/DeviceIndependentBitmap.h"
#include "image/FileMappedBitmap.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "streams/MemBlockStream.h"
#include "streams/MemStream.h"
#include "support/Files.h"
#include "support/RunTool.h"

using namespace pixtrel;

namespace {

using pixtrel::testing::ReadFileText;

// Fixture folder with a trailing slash; good/ holds loadable files with their .ppm references and
// bad/ the malformed ones.
const std::string kData = std::string(PIXTREL_TEST_DATA) + "/bmp/";

// A binary PPM (P6, maxval 255) as written by ImageMagick: width, height and RGB triples.
struct TRgbImage {
  int width = 0, height = 0;
  std::string rgb;
};

TRgbImage ReadPpm(const std::string& name) {
  std::istringstream in(ReadFileText(name));
  std::string magic;
  int maxval = 0;
  TRgbImage image;
  in >> magic >> image.width >> image.height >> maxval;
  // Skips the single whitespace byte after maxval, so the binary pixel data start at the next
  // read.
  in.get();
  image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
  in.read(image.rgb.data(), static_cast<std::streamsize>(image.rgb.size()));
  // The checks come after the read, so a wrong header still yields an image sized from the parsed
  // numbers.
  EXPECT_EQ(magic, "P6");
  EXPECT_EQ(maxval, 255);
  return image;
}

// The bitmap's pixels as RGB triples (palette looked up for Indexed8).
std::string AsRgb(const TLinearBitmap& bitmap) {
  std::string rgb;
  for (int32_t y = 0; y < bitmap.Height(); ++y)
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      // GetPixelColor resolves Indexed8 through the palette, so one path covers both formats.
      const TColor c = bitmap.GetPixelColor(x, y);
      rgb += static_cast<char>(RedOf(c));
      rgb += static_cast<char>(GreenOf(c));
      rgb += static_cast<char>(BlueOf(c));
    }
  return rgb;
}

void LoadBytes(const std::string& bytes, TLinearBitmap& bitmap) {
  TMemBlockStream stream(static_cast<const void*>(bytes.data()), static_cast<int32_t>(bytes.size()));
  BMPLoader().LoadFromStream(stream, "BMP", bitmap, {});
}

std::string SaveBytes(const TLinearBitmap& bitmap) {
  TMemStream stream;
  BMPLoader().SaveToStream(stream, "BMP", bitmap, {});
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  // Writing leaves the position at the end, so it is moved back to 0 before the bytes are read
  // out.
  stream.Seek(0);
  stream.Read(bytes.data(), stream.Size());
  return bytes;
}

uint32_t U32At(const std::string& b, size_t at) {
  // Reads a little-endian 32-bit value; the top byte is widened to uint32_t before the shift by
  // 24, because an int shifted that far could overflow into the sign bit.
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 | static_cast<uint8_t>(b[at + 2]) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

// What the program wrote to stdout, "" when it cannot be run or fails.
std::string RunProgram(const std::vector<std::string>& args) {
  const pixtrel::testing::TToolResult result = pixtrel::testing::RunToolWithStatus(args);
  // A program that cannot run or exits nonzero gives the empty string, which then cannot equal an
  // expected image.
  return result.exitCode == 0 ? result.output : std::string();
}

// Absolute paths; the test that needs them checks they are executable and skips otherwise.
constexpr const char* kImageMagick = "/usr/bin/convert-im6.q16";
constexpr const char* kPython = "/usr/bin/python3";

}  // namespace

TEST(BMPReader, CorpusOfOtherToolsLoadsLikeImageMagickDecodesIt) {
  const struct {
    const char* name;
    TPixelFormat format;
  } corpus[] = {
      {"im_core24", TPixelFormat::Bgr24},       {"im_core8", TPixelFormat::Indexed8},
      {"im_info24", TPixelFormat::Bgr24},       {"im_v4_24", TPixelFormat::Bgr24},
      {"im_v5_24", TPixelFormat::Bgr24},        {"im_v5_32alpha", TPixelFormat::Bgr24},
      {"im_pal1", TPixelFormat::Indexed8},      {"im_pal4", TPixelFormat::Indexed8},
      {"im_rle8", TPixelFormat::Indexed8},      {"im_bitfields565", TPixelFormat::Bgr24},
      {"im_bitfields555", TPixelFormat::Bgr24}, {"netpbm_pal1", TPixelFormat::Indexed8},
      {"netpbm_pal4", TPixelFormat::Indexed8},  {"netpbm_os2_8", TPixelFormat::Indexed8},
      {"pil_rgb24", TPixelFormat::Bgr24},       {"pil_pal8", TPixelFormat::Indexed8},
      {"pil_gray8", TPixelFormat::Indexed8},    {"pil_rgba32", TPixelFormat::Bgr24},
      {"hand_rle4", TPixelFormat::Indexed8},    {"hand_rle8_escapes", TPixelFormat::Indexed8},
      {"hand_topdown24", TPixelFormat::Bgr24},  {"hand_topdown8", TPixelFormat::Indexed8},
  };
  // im_v5_32alpha and pil_rgba32 hold 32-bit pixels yet must load as Bgr24, and every palette
  // depth, including 1-bit, 4-bit and RLE, loads as Indexed8.
  for (const auto& file : corpus) {
    SCOPED_TRACE(file.name);
    TLinearBitmap bitmap;
    ASSERT_NO_THROW(LoadBytes(ReadFileText(kData + "good/" + file.name + ".bmp"), bitmap));
    const TRgbImage reference = ReadPpm(kData + "good/" + file.name + ".ppm");
    EXPECT_EQ(bitmap.PixelFormat(), file.format);
    EXPECT_EQ(bitmap.Width(), reference.width);
    EXPECT_EQ(bitmap.Height(), reference.height);
    // EXPECT_TRUE on the comparison keeps a failure from printing both pixel strings.
    EXPECT_TRUE(AsRgb(bitmap) == reference.rgb);
  }
}

// 32-bit bit fields read every contiguous mask by its shift and width, through the BMP reader
// and the DIB reader alike (files by make_bitfield_fixtures.py). ImageMagick's decode is the
// reference; for masks that are not 8 bits wide it drops the low bits where we repeat the high
// ones (the 16-bit rule), so a value may differ by up to 2, and of a 1-bit channel it makes 127
// what is full intensity, 255, here.
TEST(BMPReader, BitFieldsOfEveryLayoutDecodeLikeImageMagick) {
  // tolerance is the largest allowed difference per channel; oneBitChannel is 0, 1 or 2 (red,
  // green, blue) for a channel checked exactly, or -1 for none.
  const struct {
    const char* name;
    int tolerance;
    int oneBitChannel;
  } cases[] = {
      {"hand_bf32_scrambled", 0, -1}, {"hand_bf32_xbgr", 0, -1},   {"hand_bf32_header52", 0, -1},
      {"hand_bf32_11_11_10", 2, -1},  {"hand_bf32_7_1_8_7", 2, 1},  // green is 1 bit wide
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = ReadFileText(kData + "good/" + c.name + ".bmp");
    const TRgbImage reference = ReadPpm(kData + "good/" + c.name + ".ppm");
    TLinearBitmap fromFile, fromDIB;
    ASSERT_NO_THROW(LoadBytes(file, fromFile));
    // The same bytes minus the 14-byte file header form a packed DIB, so both readers see
    // identical input.
    ASSERT_NO_THROW(LoadFromDIB(fromDIB, file.data() + 14, file.size() - 14));
    for (const TLinearBitmap* bitmap : {&fromFile, &fromDIB}) {
      ASSERT_EQ(bitmap->Width(), reference.width);
      ASSERT_EQ(bitmap->Height(), reference.height);
      const std::string rgb = AsRgb(*bitmap);
      int worst = 0;
      for (size_t i = 0; i < rgb.size(); ++i) {
        const int ours = static_cast<uint8_t>(rgb[i]), theirs = static_cast<uint8_t>(reference.rgb[i]);
        // i % 3 picks the channel within the RGB triple; the one-bit channel must be 0 where the
        // reference is 0 and 255 anywhere else.
        if (static_cast<int>(i % 3) == c.oneBitChannel) {
          ASSERT_EQ(ours, theirs == 0 ? 0 : 255) << i;
          continue;
        }
        worst = std::max(worst, std::abs(ours - theirs));
      }
      EXPECT_LE(worst, c.tolerance);
    }
  }
}

// im_pal1 has a two-entry table, so entries 2 to 255 must all be black.
TEST(BMPReader, PaletteEntriesAfterTheTableAreBlack) {
  TLinearBitmap bitmap;
  LoadBytes(ReadFileText(kData + "good/im_pal1.bmp"), bitmap);
  for (int i = 2; i < 256; ++i) ASSERT_EQ(bitmap.Palette()[i], (TPaletteEntry{0, 0, 0})) << i;
}

// Palette entries hold blue, green, red: brown, with red 0xAA and green 0x55, is {0x00, 0x55,
// 0xAA}.
TEST(BMPReader, EarlyHeaderlessVariantUsesTheStandard16Colors) {
  TLinearBitmap bitmap;
  LoadBytes(ReadFileText(kData + "good/early_4bit.bmp"), bitmap);
  ASSERT_EQ(bitmap.PixelFormat(), TPixelFormat::Indexed8);
  EXPECT_EQ(bitmap.Width(), 16);
  // Bottom-up: the first stored row (pixels (2x + 0) % 16, ...) is the bottom row.
  EXPECT_EQ(bitmap.PixelAddress(0, 15)[0], 0);
  EXPECT_EQ(bitmap.PixelAddress(3, 15)[0], 3);
  // y 0 is the last stored row, whose first pixel is index 15.
  EXPECT_EQ(bitmap.PixelAddress(0, 0)[0], 15);
  EXPECT_EQ(bitmap.Palette()[6], (TPaletteEntry{0x00, 0x55, 0xAA}));   // brown
  EXPECT_EQ(bitmap.Palette()[9], (TPaletteEntry{0xFF, 0x55, 0x55}));   // light blue
  EXPECT_EQ(bitmap.Palette()[14], (TPaletteEntry{0x55, 0xFF, 0xFF}));  // yellow
}

// Header faults and impossible sizes report "Unsupported file format", while data that run out
// report "Read less than expected"; rle_bomb is refused as unsupported.
TEST(BMPReader, MalformedFilesRaiseAndLeaveTheBitmapReleased) {
  const struct {
    const char* name;
    const char* message;
  } bad[] = {
      {"empty", "Unsupported file format"},
      {"truncated_header", "Unsupported file format"},
      {"truncated_palette", "Unsupported file format"},
      {"truncated_pixels", "Read less than expected"},
      {"truncated_rle", "Read less than expected"},
      {"wrong_signature", "Unsupported file format"},
      {"two_planes", "Unsupported file format"},
      {"header_size_20", "Unsupported file format"},
      {"header_size_huge", "Unsupported file format"},
      {"height_int_min", "Unsupported file format"},
      {"height_zero", "Unsupported file format"},
      {"width_negative", "Unsupported file format"},
      {"row_size_impossible", "Unsupported file format"},
      {"huge_image_small_file", "Read less than expected"},
      {"compression_jpeg", "Unsupported file format"},
      {"rle8_on_24bit", "Unsupported file format"},
      {"bits_per_pixel_7", "Unsupported file format"},
      {"pixel_offset_beyond_end", "Read less than expected"},
      {"rle_bomb", "Unsupported file format"},
  };
  for (const auto& file : bad) {
    SCOPED_TRACE(file.name);
    // The target starts with a 2 x 2 image, so HasImage being false afterwards shows that a failed
    // load releases it.
    TLinearBitmap bitmap(2, 2, TPixelFormat::Bgr24);
    try {
      LoadBytes(ReadFileText(kData + "bad/" + file.name + ".bmp"), bitmap);
      ADD_FAILURE() << "loaded";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), file.message);
    }
    EXPECT_FALSE(bitmap.HasImage());
  }
}

TEST(BMPReader, ColorCountsAbove256ReadAs256) {
  // Offset 46 is the 14-byte file header plus 32 into the info header, the colours-used field;
  // 0xE8 | 0x03 << 8 = 1000, and the image must still match its reference, the count being read as
  // 256.
  std::string bytes = ReadFileText(kData + "good/pil_pal8.bmp");
  bytes[46] = '\xE8';  // colours used: 1000
  bytes[47] = '\x03';
  TLinearBitmap bitmap;
  LoadBytes(bytes, bitmap);
  EXPECT_EQ(AsRgb(bitmap), ReadPpm(kData + "good/pil_pal8.ppm").rgb);
}

TEST(BMPPixels, RunLengthCodesAreClippedToTheImage) {
  // 4 x 2 RLE8: a run of 200, an absolute run of 5 past the right edge, a delta far outside.
  const uint8_t codes[] = {200, 7, 0, 0, 0, 5, 1, 2, 3, 4, 5, 0, 0, 2, 250, 250, 3, 9, 0, 1};
  uint8_t rows[2][4] = {};
  // Arguments are the codes, bits per pixel, width 4, height 2 and a callback giving the row for
  // each row index. Traced: the run of 200 sevens is cut to four in row 0; 0 0 ends the line; the
  // absolute run writes 1 2 3 4 and drops 5 and its pad byte; the delta to (250, 250) and the run
  // of 3 after it fall outside; 0 1 ends the bitmap, so the call returns true.
  EXPECT_TRUE(bmp::DecodeRunLength(codes, 8, 4, 2, [&](int32_t row) { return rows[row]; }));
  EXPECT_EQ(std::vector<uint8_t>(rows[0], rows[0] + 4), (std::vector<uint8_t>{7, 7, 7, 7}));
  EXPECT_EQ(std::vector<uint8_t>(rows[1], rows[1] + 4), (std::vector<uint8_t>{1, 2, 3, 4}));
  // RLE4 packs two pixels per byte: 5 x 0x12 gives 1 2 1 2 1, and the absolute run of three
  // nibbles A, B, C has room only for 0xA = 10 in the last column.
  const uint8_t rle4[] = {5, 0x12, 0, 3, 0xAB, 0xC0, 0, 1};
  uint8_t row4[6] = {};
  EXPECT_TRUE(bmp::DecodeRunLength(rle4, 4, 6, 1, [&](int32_t) { return row4; }));
  EXPECT_EQ(std::vector<uint8_t>(row4, row4 + 6), (std::vector<uint8_t>{1, 2, 1, 2, 1, 10}));
  // The absolute run asks for four pixels but only one byte follows, so the codes end early and
  // the call returns false.
  const uint8_t truncated[] = {2, 7, 0, 4, 1};
  EXPECT_FALSE(bmp::DecodeRunLength(truncated, 8, 4, 2, [&](int32_t row) { return rows[row]; }));
}

TEST(BMPPixels, BitFieldMasksWidenAndNeverHang) {
  const bmp::TBitFields rgb565 = bmp::TBitFields::FromMasks(0xF800, 0x07E0, 0x001F);
  uint8_t out[3];
  // 0x8410 splits into red 16, green 32 and blue 16; widening repeats the high bits below, so
  // 5-bit 16 becomes 16 << 3 | 16 >> 2 = 0x84 and 6-bit 32 becomes 32 << 2 | 32 >> 4 = 0x82.
  const uint8_t white[2] = {0xFF, 0xFF}, mid[2] = {0x10, 0x84};  // 10000 100000 10000
  bmp::Convert16BitRow(white, rgb565, 1, out);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 3), (std::vector<uint8_t>{255, 255, 255}));
  bmp::Convert16BitRow(mid, rgb565, 1, out);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 3), (std::vector<uint8_t>{0x84, 0x82, 0x84}));
  // A zero mask gives 0; of a broken mask only the lowest run of bits counts; a 32-bit mask
  // takes its top 8 bits, which lie above a 16-bit pixel.
  const bmp::TBitFields odd = bmp::TBitFields::FromMasks(0xFFFFFFFF, 0x0F0F, 0);
  // Of the green mask 0x0F0F only the low run 0x000F counts, and its four set bits widen to 255.
  bmp::Convert16BitRow(white, odd, 1, out);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 3), (std::vector<uint8_t>{0, 255, 0}));
}

TEST(BMPWriter, ByteExactLayouts) {
  // Three 8-bit pixels pad to 4 bytes a row; 14 + 40 + 256 * 4 = 1078 is where the pixels start,
  // so 1078 + 2 * 4 = 1086 is the file size.
  TLinearBitmap indexed(3, 2, TPixelFormat::Indexed8);
  for (int i = 0; i < 6; ++i) indexed.Pixels()[i] = static_cast<uint8_t>(10 + i);
  indexed.Palette()[11] = {1, 2, 3};
  const std::string file8 = SaveBytes(indexed);
  ASSERT_EQ(file8.size(), 1086u);
  EXPECT_EQ(U32At(file8, 2), 1086u);
  EXPECT_EQ(U32At(file8, 10), 1078u);
  EXPECT_EQ(U32At(file8, 46), 256u);
  // Palette entry 11 sits at 54 + 11 * 4 and is written in entry order with a zero fourth byte.
  EXPECT_EQ(file8.substr(54 + 11 * 4, 4), std::string("\x01\x02\x03\x00", 4));
  EXPECT_EQ(file8.substr(1078), std::string("\x0D\x0E\x0F\x00\x0A\x0B\x0C\x00", 8));  // bottom row first

  TLinearBitmap rgb(1, 1, TPixelFormat::Bgr24);
  rgb.FillColor(0x030201);
  const std::string file24 = SaveBytes(rgb);
  // One 3-byte pixel padded to 4 bytes after the 54 header bytes gives 58.
  ASSERT_EQ(file24.size(), 58u);
  EXPECT_EQ(file24.substr(54), std::string("\x03\x02\x01\x00", 4));

  TLinearBitmap rgbx(2, 1, TPixelFormat::Bgrx32);
  for (int i = 0; i < 8; ++i) rgbx.Pixels()[i] = static_cast<uint8_t>(0xA0 + i);
  const std::string file32 = SaveBytes(rgbx);
  EXPECT_EQ(file32.substr(54), std::string("\xA0\xA1\xA2\xA3\xA4\xA5\xA6\xA7", 8));  // fourth bytes kept
  TLinearBitmap back;
  // Read back, the fourth bytes are dropped and the result is Bgr24; pixel 1, bytes A4 A5 A6,
  // reads as 0xA4A5A6.
  LoadBytes(file32, back);
  EXPECT_EQ(back.PixelFormat(), TPixelFormat::Bgr24);
  EXPECT_EQ(back.GetPixelColor(1, 0), 0xA4A5A6u);

  // Gray16 is written as 8-bit indexed: each pixel keeps its little-endian high byte (0x1234 gives
  // 0x12, 0xEEFF gives 0xEE), and palette entry 200 is the grey 0xC8 = 200.
  TLinearBitmap gray(2, 1, TPixelFormat::Gray16);
  gray.Pixels()[0] = 0x34, gray.Pixels()[1] = 0x12, gray.Pixels()[2] = 0xFF, gray.Pixels()[3] = 0xEE;
  const std::string file16 = SaveBytes(gray);
  EXPECT_EQ(file16.substr(1078), std::string("\x12\xEE\x00\x00", 4));
  EXPECT_EQ(file16.substr(54 + 200 * 4, 4), std::string("\xC8\xC8\xC8\x00", 4));
  EXPECT_THROW(SaveBytes(TLinearBitmap()), ELinearBitmap);
}

TEST(BMPWriter, FilesWeWriteDecodeIdenticallyInImageMagickAndPillow) {
  // Both tools are optional; without either the test is skipped, not failed.
  if (access(kImageMagick, X_OK) != 0 || access(kPython, X_OK) != 0) GTEST_SKIP() << "ImageMagick or Python missing";
  BitmapLoaders();
  TLinearBitmap source;
  LoadBytes(ReadFileText(kData + "good/pil_rgb24.bmp"), source);
  // Three formats from one source: Bgr24 as loaded, a conversion to Indexed8 and one to Bgrx32.
  TLinearBitmap indexed(source);
  indexed.ConvertTo(TPixelFormat::Indexed8);
  TLinearBitmap rgbx(source);
  rgbx.ConvertTo(TPixelFormat::Bgrx32);
  const std::string folder = ProcessTemporaryFolder();
  for (TLinearBitmap* bitmap : {&source, &indexed, &rgbx}) {
    const std::string name = folder + "/written.bmp";
    bitmap->SaveToFile(name);
    // The expectation is our own reading of the bitmap, so each external decoder must agree with
    // AsRgb on every byte.
    const std::string expected = AsRgb(*bitmap);
    EXPECT_TRUE(RunProgram({kImageMagick, name, "-depth", "8", "rgb:-"}) == expected);
    EXPECT_TRUE(RunProgram({kPython, "-c",
                            "import sys; from PIL import Image; "
                            "sys.stdout.buffer.write(Image.open(sys.argv[1]).convert('RGB').tobytes())",
                            name}) == expected);
    // The same file name is reused, so it is removed before the next format is written.
    unlink(name.c_str());
  }
}

TEST(BMPReader, WindowedFileMappedTargetIsFilledThroughItsRows) {
  TFileMappedBitmap bitmap;
  // With a 100-byte window and rows of at least 13 * 3 = 39 bytes, the seven rows cannot fit at
  // once, so the bitmap is a windowed target and the loader must fill it row by row.
  bitmap.SetWindowBytes(100);
  bitmap.AllocateIn(13, 7, false, TPixelStorage::PagingFile, TPixelFormat::Bgr24);
  EXPECT_TRUE(TFileMappedBitmapLoader::IsWindowedTarget(bitmap));
  LoadBytes(ReadFileText(kData + "good/hand_rle8_escapes.bmp"), bitmap);
  EXPECT_EQ(AsRgb(bitmap), ReadPpm(kData + "good/hand_rle8_escapes.ppm").rgb);
}
