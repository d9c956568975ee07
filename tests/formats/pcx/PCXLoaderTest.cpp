/*
 * Exercises the PCX loader and saver through in-memory streams. Files from other writers must
 * decode to their reference PPMs, and the run-length coder must produce exact bytes. Saved files
 * must read back here and also decode identically in pcxtoppm, ImageMagick and Pillow. Other
 * checks cover formats the saver converts to 24-bit colour, the 32767-pixel width limit, progress
 * reporting, padding, a missing palette, and malformed input that must leave the target bitmap
 * unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "formats/pcx/PCXLoader.h"
#include "formats/pcx/PCXRunLength.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "image/ProgressUpdate.h"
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

namespace {

// Each .pcx fixture here has a .ppm beside it holding the RGB pixels that decode is expected to
// produce.
const std::string kData = std::string(PIXTREL_TEST_DATA) + "/pcx/";

using TBytes = std::vector<uint8_t>;

// Pillow's decode of the file named by the first argument, as a binary PPM on stdout.
const char* const kPillowToPpm =
    "import sys\n"
    "from PIL import Image\n"
    "im = Image.open(sys.argv[1]).convert('RGB')\n"
    "sys.stdout.buffer.write(b'P6\\n%d %d\\n255\\n' % im.size + im.tobytes())\n";

void LoadBytes(const TBytes& bytes, TLinearBitmap& bitmap) {
  // The stream reads the vector's bytes in place; the size is narrowed to int32_t, and {} passes
  // no options.
  TMemBlockStream stream(static_cast<const void*>(bytes.data()), static_cast<int32_t>(bytes.size()));
  PCXLoader().LoadFromStream(stream, "PCX", bitmap, {});
}

TBytes SaveBytes(const TLinearBitmap& bitmap) {
  TMemStream stream;
  PCXLoader().SaveToStream(stream, "PCX", bitmap, {});
  return pixtrel::testing::StreamBytes(stream);
}

// A header as the format lays it out, with the fields a test wants to spoil.
TBytes Header(int xMin, int xMax, int yMax, int planes, int bytesPerLine, uint8_t version = 5) {
  // Bytes 0 to 3 are the PCX maker marker 10, the version, encoding 1 for run-length, and 8 bits
  // per sample; yMin at offset 6 stays zero.
  TBytes h(128, 0);
  h[0] = 10;
  h[1] = version;
  h[2] = 1;
  h[3] = 8;
  // 16-bit fields are stored little-endian: low byte first.
  auto put16 = [&](int at, int v) {
    h[at] = static_cast<uint8_t>(v);
    h[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  put16(4, xMin);
  // Width is xMax - xMin + 1 and height is yMax + 1. For example, Header(0, 1, 1, ...) describes a
  // 2 by 2 image.
  put16(8, xMax);
  put16(10, yMax);
  h[65] = static_cast<uint8_t>(planes);
  put16(66, bytesPerLine);
  return h;
}

TBytes Concat(TBytes a, const TBytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A colour image whose samples include long runs and single bytes of 192 and more.
TLinearBitmap ColorPattern(int32_t width, int32_t height) {
  TLinearBitmap image(width, height, TPixelFormat::Bgr24);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      uint8_t* p = image.PixelAddress(x, y);
      // Columns below 70 give a run of 70 equal bytes of 200. That is longer than the 63 a single
      // count byte can hold, and the value is 192 or more, so it needs a count even for one byte.
      p[0] = static_cast<uint8_t>(x < 70 ? 200 : x * 7);
      p[1] = static_cast<uint8_t>(x * 13 + y * 3);
      p[2] = static_cast<uint8_t>(y % 2 ? 255 : x);
    }
  return image;
}

TEST(PCXLoader, FilesOfOtherWritersDecodeToTheirSource) {
  struct TCase {
    const char* name;
    TPixelFormat format;
  } cases[] = {
      {"pillow_rgb", TPixelFormat::Bgr24},     {"pillow_pal8", TPixelFormat::Indexed8},
      {"pillow_grey", TPixelFormat::Indexed8}, {"netpbm_24bit", TPixelFormat::Bgr24},
      {"netpbm_8bit", TPixelFormat::Indexed8}, {"im_rgb", TPixelFormat::Bgr24},
      {"im_pal8", TPixelFormat::Indexed8},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TLinearBitmap bitmap;
    LoadBytes(pixtrel::testing::ReadFileBytes(kData + c.name + ".pcx"), bitmap);
    // Colour sources must load as Bgr24, and palette or grey sources must load as Indexed8.
    EXPECT_EQ(bitmap.PixelFormat(), c.format);
    // Pillow pads 13-pixel rows to 14 bytes per line: the image still has the stated width.
    EXPECT_TRUE(RgbOf(bitmap) == ParsePnm(pixtrel::testing::ReadFileText(kData + c.name + ".ppm")));
  }
}

TEST(PCXRunLength, RunsAreCodedByteExactly) {
  struct TCase {
    const char* what;
    TBytes samples;
    TBytes code;
  } cases[] = {
      {"single byte below 192", {191}, {191}},
      {"single byte of 192 or more", {192}, {193, 192}},
      {"64 equal bytes of 192 or more", TBytes(64, 200), {255, 200, 193, 200}},
      {"64 equal bytes below 192", TBytes(64, 5), {255, 5, 5}},
      {"short runs", {7, 7, 9, 255, 255, 255}, {194, 7, 9, 195, 255}},
  };
  // Bytes below 192 stand alone; anything else is a count byte 192 + n (n at most 63) followed by
  // the value. For example, 64 bytes of 200 become 255, 200 and then 193, 200 for the leftover
  // byte, while 64 bytes of 5 end with a bare 5.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TBytes code;
    pcx::EncodePlaneRow(c.samples.data(), static_cast<int32_t>(c.samples.size()), 1, code);
    EXPECT_EQ(code, c.code);
  }
}

TEST(PCXLoader, WrittenFilesReadBackAndDecodeAlikeInOtherTools) {
  TLinearBitmap color = ColorPattern(131, 5);
  TLinearBitmap palette(9, 4, TPixelFormat::Indexed8);
  for (int i = 0; i < 256; ++i) palette.Palette()[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 3)};
  // Indices start at 190 and step by 7, wrapping modulo 256, so they cross the 192 threshold that
  // forces a count byte.
  for (int32_t i = 0; i < palette.Size(); ++i) palette.Pixels()[i] = static_cast<uint8_t>(i * 7 + 190);

  pixtrel::testing::TempDir dir;
  for (const TLinearBitmap* source : {&color, &palette}) {
    const TBytes bytes = SaveBytes(*source);
    TLinearBitmap back;
    LoadBytes(bytes, back);
    ASSERT_EQ(back.PixelFormat(), source->PixelFormat());
    EXPECT_TRUE(RgbOf(back) == RgbOf(*source));
    // For the indexed image, the indices themselves must survive, not only the colours they map
    // to.
    if (source == &palette) {
      EXPECT_EQ(std::vector<uint8_t>(back.Pixels(), back.Pixels() + back.Size()),
                std::vector<uint8_t>(palette.Pixels(), palette.Pixels() + palette.Size()));
    }

    const std::string file = dir.File("ours.pcx");
    pixtrel::testing::WriteFileBytes(file, bytes);
    // Each external tool's PPM output must match the source pixels exactly.
    EXPECT_TRUE(ParsePnm(pixtrel::testing::RunTool({"pcxtoppm", file})) == RgbOf(*source)) << "pcxtoppm";
    EXPECT_TRUE(ParsePnm(pixtrel::testing::RunTool({"convert", file, "ppm:-"})) == RgbOf(*source)) << "ImageMagick";
    EXPECT_TRUE(ParsePnm(pixtrel::testing::RunTool({"/usr/bin/python3", "-c", kPillowToPpm, file})) == RgbOf(*source))
        << "Pillow";
  }
}

TEST(PCXLoader, ImagesItCannotHoldAreWrittenAsColor) {
  TLinearBitmap gray(3, 2, TPixelFormat::Gray16);
  for (int32_t i = 0; i < 6; ++i) reinterpret_cast<uint16_t*>(gray.Pixels())[i] = static_cast<uint16_t>(i * 0x1234);
  TLinearBitmap withFourth(3, 2, TPixelFormat::Bgrx32);
  for (int32_t i = 0; i < withFourth.Size(); ++i) withFourth.Pixels()[i] = static_cast<uint8_t>(i * 11);
  for (TLinearBitmap* source : {&gray, &withFourth}) {
    // The expectation is the source passed through ConvertTo, so the saver's conversion must match
    // it pixel for pixel.
    TLinearBitmap expected(*source);
    expected.ConvertTo(TPixelFormat::Bgr24);
    TLinearBitmap back;
    LoadBytes(SaveBytes(*source), back);
    EXPECT_EQ(back.PixelFormat(), TPixelFormat::Bgr24);
    EXPECT_TRUE(RgbOf(back) == RgbOf(expected));
  }
}

TEST(PCXLoader, SavingRefusesImagesAboveTheLargestSide) {
  // 32768 is refused, while 32767 still fits.
  EXPECT_EQ(MessageOf([] { SaveBytes(TLinearBitmap(32768, 1, TPixelFormat::Indexed8)); }), "Invalid bitmap size");
  TLinearBitmap widest(32767, 1, TPixelFormat::Indexed8);
  widest.Fill(0);  // 520 runs of 63 and one of 7
  // 32767 zeros code as 520 runs of 63 plus one run of 7, each taking two bytes; then come the
  // 128-byte header, one palette marker byte and 768 palette bytes.
  EXPECT_EQ(SaveBytes(widest).size(), 128u + 2 * 521 + 1 + 768);
}

TEST(PCXLoader, OneRowColorImageSavesWithoutProgressReport) {
  struct TCounter : TProgressReceiver {
    int calls = 0;
    void ProgressUpdate(int32_t) override { ++calls; }
  } counter;
  TProgressReceiver* previous = SetProgressReceiver(&counter);
  const TBytes bytes = SaveBytes(ColorPattern(4, 1));
  // The receiver is restored before any assertion, because counter lives on this stack and must
  // not stay installed for later tests.
  SetProgressReceiver(previous);
  EXPECT_EQ(counter.calls, 0);
  TLinearBitmap back;
  LoadBytes(bytes, back);
  EXPECT_TRUE(RgbOf(back) == RgbOf(ColorPattern(4, 1)));
}

TEST(PCXLoader, PaddingIsCutAndAMissingPaletteLeavesTheGrayRamp) {
  // Two pixels stated, four bytes per line stored; no palette marker after the pixels.
  TLinearBitmap bitmap;
  // With 4 bytes per line, the rows are 1 2 3 4 and 5 6 7 8; only the first two bytes of each row
  // are pixels, so (1, 1) reads 6.
  LoadBytes(Concat(Header(0, 1, 1, 1, 4), {1, 2, 3, 4, 5, 6, 7, 8}), bitmap);
  ASSERT_EQ(bitmap.Width(), 2);
  EXPECT_EQ(bitmap.GetPixelValue(1, 1), 6);
  // With no marker after the pixels, the palette stays the grey ramp, so entry 200 is {200, 200,
  // 200}.
  EXPECT_EQ(bitmap.Palette()[200], (TPaletteEntry{200, 200, 200}));
}

TEST(PCXLoader, BadFilesFailAndLeaveTheImageAlone) {
  struct TCase {
    const char* what;
    TBytes bytes;
    const char* message;
  } cases[] = {
      {"version 3", Concat(Header(0, 1, 0, 1, 2, 3), {1, 2}), "Unsupported file format"},
      {"two planes", Concat(Header(0, 1, 0, 2, 2), {1, 2, 3, 4}), "Unsupported file format"},
      {"XMax below XMin", Concat(Header(5, 1, 0, 1, 2), {1, 2}), "Unsupported file format"},
      {"no bytes per line", Concat(Header(0, 1, 0, 1, 0), {1, 2}), "Unsupported file format"},
      {"run past the end", Concat(Header(0, 1, 0, 1, 2), {0xC3, 9}), "Error in bitmap data"},
      {"colour run past the end", Concat(Header(0, 0, 0, 3, 1), {0xC4, 9}), "Error in bitmap data"},
      {"pixels cut short", Concat(Header(0, 3, 1, 1, 4), {1, 2, 3}), "Read less than expected"},
      {"palette cut short", Concat(Header(0, 1, 0, 1, 2), {1, 2, 12, 0, 0}), "Read less than expected"},
      {"header cut short", TBytes(60, 10), "Read less than expected"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The bitmap is pre-filled with 77 so that any write by a failed load would show.
    TLinearBitmap bitmap(2, 2, TPixelFormat::Bgr24);
    bitmap.Fill(77);
    // Finding the text at position 0 means the message must start with the expected words.
    EXPECT_EQ(MessageOf([&] { LoadBytes(c.bytes, bitmap); }).find(c.message), 0u);
    EXPECT_EQ(bitmap.Width(), 2);
    EXPECT_EQ(bitmap.Pixels()[5], 77);
  }
}

TEST(PCXLoader, RegistryFindsItForBothDirections) {
  // The same loader instance must be returned for both loading and saving under "PCX".
  EXPECT_EQ(&BitmapLoaders().FindLoader("PCX"), &PCXLoader());
  EXPECT_EQ(&BitmapLoaders().FindSaver("PCX"), &PCXLoader());
}

}  // namespace
