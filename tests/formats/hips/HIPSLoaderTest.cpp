/*
 * Builds HIPS files in memory from header text plus sample bytes, loads them with LoadHIPS through
 * a memory stream, and checks the resulting pixel format, raw pixels or error message. Files in
 * the older layout are also written to disk and compared with netpbm's hipstopgm. For byte files
 * with several planes, the plane comes from a THIPSLoadQuestions object; the scripted one here
 * records the prompt it was given and returns a preset answer. Each failing case loads into a
 * fresh bitmap and compares only the exception's message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "formats/hips/HIPSLoader.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "streams/MemBlockStream.h"
#include "support/ErrorMessage.h"
#include "support/Files.h"
#include "support/RgbPixels.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

using namespace pixtrel;
using pixtrel::testing::MessageOf;

namespace {

// The older header as netpbm's reader knows it: names, frames, date, rows, columns, bits per
// pixel, packing, pixel format, history and the description's closing line.
std::string OlderHeader(int rows, int columns, const std::string& bits = "8") {
  // For OlderHeader(2, 3) the lines after the date are 2, 3 and 8, so the loader should expect six
  // one-byte samples.
  return "name\nseq\n1\ndate\n" + std::to_string(rows) + "\n" + std::to_string(columns) + "\n" + bits +
         "\n0\n0\nhist\n.\n";
}

// A newer header: the region repeats the size; then pixel format, planes, two byte blocks
// (parameters, history), a counted block of description lines and one closing line.
std::string NewerHeader(int rows, int columns, const std::string& format, const std::string& planes = "1",
                        const std::string& descriptionLines = "2") {
  const std::string r = std::to_string(rows), c = std::to_string(columns);
  // The tail reads as a count of 5 with the five bytes "PARAM", then a count of 3 with "abc", then
  // descriptionLines, which follows "abc" on the same line as its own text. With the default "2",
  // two description lines and an empty closing line follow.
  return "HIPS\nname\nsequence\nmore of the name\n1\ndate\n" + r + "\n" + c + "\n" + r + "\n" + c + "\n0\n0\n" +
         format + "\n" + planes + "\n5\nPARAM3\nabc" + descriptionLines + "\ndesc one\ndesc two\n\n";
}

// Copies each float's four bytes as they lie in memory, and reverses them when bigEndian is set.
std::string Floats(std::initializer_list<float> values, bool bigEndian) {
  std::string bytes;
  for (float v : values) {
    char b[4];
    std::memcpy(b, &v, 4);
    if (bigEndian) std::swap(b[0], b[3]), std::swap(b[1], b[2]);
    bytes.append(b, 4);
  }
  return bytes;
}

// An answer of nullopt stands for a cancelled question. The loader is expected to raise EAbort for
// it.
struct TScriptedQuestions : THIPSLoadQuestions {
  std::optional<std::string> answer;
  std::string prompt;
  std::optional<std::string> InputQuery(const std::string& caption, const std::string& p,
                                        const std::string& value) override {
    prompt = caption + "|" + p + "|" + value;
    return answer;
  }
};

// With no questions object, the loader is not asked for a plane and takes the first one.
void Load(const std::string& bytes, TLinearBitmap& bitmap, THIPSLoadQuestions* questions = nullptr) {
  TMemBlockStream stream(static_cast<const void*>(bytes.data()), static_cast<int32_t>(bytes.size()));
  LoadHIPS(stream, questions, bitmap);
}

// The raw buffer, Size() bytes long; Bgr24 pixels appear as blue, green, red.
std::vector<uint8_t> PixelsOf(const TLinearBitmap& bitmap) {
  return std::vector<uint8_t>(bitmap.Pixels(), bitmap.Pixels() + bitmap.Size());
}

TEST(HIPSLoader, OlderLayoutGivesTheSamplesAsGrayAndAgreesWithNetpbm) {
  // Two rows of three columns take six bytes, read row by row.
  const std::string file = OlderHeader(2, 3) + std::string("\x01\x02\xC8\x04\x05\xFF", 6);
  TLinearBitmap bitmap;
  Load(file, bitmap);
  ASSERT_EQ(bitmap.PixelFormat(), TPixelFormat::Indexed8);
  EXPECT_EQ(bitmap.Width(), 3);
  EXPECT_EQ(PixelsOf(bitmap), (std::vector<uint8_t>{1, 2, 200, 4, 5, 255}));
  EXPECT_TRUE(bitmap.IsGrayScale());

  pixtrel::testing::TempDir dir;
  pixtrel::testing::WriteFileText(dir.File("a.hips"), file);
  EXPECT_TRUE(pixtrel::testing::ParsePnm(pixtrel::testing::RunTool({"hipstopgm", dir.File("a.hips")})) ==
              pixtrel::testing::RgbOf(bitmap));
}

TEST(HIPSLoader, ByteFileOfThreePlanesLoadsTheChosenPlane) {
  // Each plane is one row of two samples: plane 1 holds 10 and 11, plane 2 holds 20 and 21, plane
  // 3 holds 30 and 31.
  const std::string file = NewerHeader(1, 2, "0", "3") + std::string("\x0A\x0B\x14\x15\x1E\x1F", 6);
  TLinearBitmap bitmap;
  Load(file, bitmap);  // no user interface: the first plane, no question
  EXPECT_EQ(PixelsOf(bitmap), (std::vector<uint8_t>{10, 11}));

  TScriptedQuestions questions;
  questions.answer = "3";
  Load(file, bitmap, &questions);
  // The prompt offers the range 1 to the plane count and proposes 1.
  EXPECT_EQ(questions.prompt, "Select plane|Select plane to load (1-3)|1");
  EXPECT_EQ(PixelsOf(bitmap), (std::vector<uint8_t>{30, 31}));

  questions.answer = std::nullopt;
  EXPECT_THROW(Load(file, bitmap, &questions), EAbort);
  questions.answer = "two";
  EXPECT_EQ(MessageOf<EConvertError>([&] { Load(file, bitmap, &questions); }), "'two' is not a valid integer value");
  questions.answer = "4";
  // Plane 4 would lie past the six sample bytes, so the read runs short.
  EXPECT_EQ(MessageOf<EInOutError>([&] { Load(file, bitmap, &questions); }), "Read less than expected");
  EXPECT_EQ(PixelsOf(bitmap), (std::vector<uint8_t>{30, 31}));  // failures leave the image as it was
}

TEST(HIPSLoader, FloatSamplesRoundHalvesToEvenAndClamp) {
  // One plane: big-endian.
  const std::string one =
      NewerHeader(1, 6, "3") + Floats({-3.7f, 254.5f, 1e6f, std::nanf(""), 1.5f, 2.5f}, /*bigEndian=*/true);
  TLinearBitmap bitmap;
  Load(one, bitmap);
  ASSERT_EQ(bitmap.PixelFormat(), TPixelFormat::Indexed8);
  // The values become 0 (-3.7 clamped), 254 (254.5 rounded to even), 255 (1e6 clamped), 0 (NaN), 2
  // (1.5) and 2 (2.5 rounded to even).
  EXPECT_EQ(PixelsOf(bitmap), (std::vector<uint8_t>{0, 254, 255, 0, 2, 2}));

  // Two or more planes: little-endian, red plane first; two planes leave blue at 0.
  Load(NewerHeader(1, 2, "3", "2") + Floats({10, 11, 20, 21}, false), bitmap);
  ASSERT_EQ(bitmap.PixelFormat(), TPixelFormat::Bgr24);
  // Red comes from plane 1 (10, 11) and green from plane 2 (20, 21). Stored blue-first, the first
  // pixel is 0, 20, 10.
  EXPECT_EQ(PixelsOf(bitmap), (std::vector<uint8_t>{0, 20, 10, 0, 21, 11}));
  Load(NewerHeader(1, 2, "3", "4") + Floats({10, 11, 20, 21, 30, 31, 40, 41}, false), bitmap);
  // With four planes, blue is plane 3 (30, 31), and plane 4 (40, 41) is not used.
  EXPECT_EQ(PixelsOf(bitmap), (std::vector<uint8_t>{30, 20, 10, 31, 21, 11}));
}

TEST(HIPSLoader, ColorFormatsFillTheDocumentedBytes) {
  TLinearBitmap bitmap;
  Load(NewerHeader(1, 2, "35") + "\x01\x02\x03\x04\x05\x06", bitmap);
  ASSERT_EQ(bitmap.PixelFormat(), TPixelFormat::Bgr24);
  // The file's bytes 1, 2, 3 land as blue 3, green 2 and red 1, so the file gives each pixel red
  // first.
  EXPECT_EQ(PixelsOf(bitmap), (std::vector<uint8_t>{3, 2, 1, 6, 5, 4}));
  // Three floats per pixel: the first goes to blue.
  Load(NewerHeader(1, 1, "37") + Floats({7.4f, 8.6f, 300}, false), bitmap);
  // 7.4 goes to blue as 7, 8.6 to green as 9, and 300 to red clamped to 255.
  EXPECT_EQ(PixelsOf(bitmap), (std::vector<uint8_t>{7, 9, 255}));
}

TEST(HIPSLoader, BadFilesFailWithTheirMessage) {
  struct TCase {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"unknown pixel format", NewerHeader(1, 1, "5") + "x", "Unsupported bitmap format"},
      {"older layout of 16 bits", OlderHeader(1, 1, "16") + "xx", "Unsupported bitmap format"},
      {"region rows differ: older layout", "HIPS\nn\ns\n1\nd\n1\n1\n2\n1\n0\n0\n0\n1\n0\n0\n0\n\nx",
       "Unsupported bitmap format"},
      {"rows not a number", "a\nb\n1\nd\nrows\n2\n8\n", "'rows' is not a valid integer value"},
      {"no rows", OlderHeader(0, 3) + "xxx", "Invalid bitmap size"},
      {"samples cut short", OlderHeader(2, 2) + "abc", "Read less than expected"},
      {"header cut short", "HIPS\nname\n", "Read less than expected"},
      {"endless byte block", "HIPS\nn\ns\n1\nd\n1\n1\n1\n1\n0\n0\n0\n1\n4611686018427387904\n",
       "Read less than expected"},
      {"too many description lines", NewerHeader(1, 1, "0", "1", "99999999999"), "Unsupported bitmap format"},
      {"endless line", "HIPS\n" + std::string(70000, 'n'), "Unsupported bitmap format"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh bitmap per case keeps one case's result from showing in the next.
    TLinearBitmap bitmap;
    EXPECT_EQ(MessageOf([&] { Load(c.bytes, bitmap); }), c.message);
  }
}

TEST(HIPSLoader, RegistryReadsButNeverWrites) {
  // Both extensions lead to the same loader. Asking for a saver raises EUnsupportedFileFormat.
  EXPECT_EQ(&BitmapLoaders().FindLoader("HIP"), &HIPSLoader());
  EXPECT_EQ(&BitmapLoaders().FindLoader("HIPS"), &HIPSLoader());
  EXPECT_THROW(BitmapLoaders().FindSaver("HIPS"), EUnsupportedFileFormat);
}

}  // namespace
